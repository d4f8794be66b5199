#pragma once

#include "widgets/Modal_Dialogs.h"

#include <QList>
#include <functional>

// Scripted answers for the program's modal boxes. Each box takes the next scripted answer; a box
// with no answer left is recorded as unexpected, answered "no", and fails the test at check().
class Box_Script
{
public:
    struct Answer {
        QString title_contains;  // empty: any title
        bool accept = true;
        std::function<void(QDialog *)> fill; // for custom dialogs: fill the fields first
    };

    Box_Script();   // installs itself as the responder
    ~Box_Script();  // removes the responder

    void expect(const QString &title_contains, bool accept = true,
                std::function<void(QDialog *)> fill = {});
    // boxes of these kinds ("critical", ...) are answered without a script entry
    void allow_any(const QString &kind);

    // called as each box comes, before it is answered (it is open then)
    std::function<void(const Modal_Request &)> on_box;

    QList<Modal_Request> seen;        // every box, in order
    QList<Modal_Request> unexpected;  // boxes without a scripted answer
    int pending() const { return answers.size(); }

    // true when no box came unexpectedly; the message lists them
    bool clean(QString *message = nullptr) const;

private:
    bool respond(const Modal_Request &request);
    QList<Answer> answers;
    QStringList allowed_kinds;
};

// fails the current test function when a box came unexpectedly
#define BOX_SCRIPT_CLEAN(script)                                      \
    do {                                                              \
        QString box_message_;                                         \
        QVERIFY2((script).clean(&box_message_), qPrintable(box_message_)); \
    } while (0)
