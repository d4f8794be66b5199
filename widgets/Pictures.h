#pragma once

#include <QString>

// The pictures shipped with the program live in its Qt resource under the same relative paths
// ("icons/eye_1.png", "images/zelmor_logo.png", ...), so they load whatever the working directory.
class Pictures
{
public:
    static QString path(const QString &relative);
};
