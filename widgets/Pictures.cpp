#include "widgets/Pictures.h"

#include <QtGlobal>

// the resource lives in the static library: make sure its registration is linked in
static bool register_pictures()
{
    Q_INIT_RESOURCE(resources);
    return true;
}

QString Pictures::path(const QString &relative)
{
    static const bool registered = register_pictures();
    Q_UNUSED(registered);
    return QStringLiteral(":/") + relative;
}
