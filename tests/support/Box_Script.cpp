/*
 * Routes modal boxes to a script while the object lives: the constructor installs respond as the
 * responder, and the destructor clears it. Each box is logged and answered by the front scripted
 * answer when its title matches. Otherwise it is recorded as unexpected unless its kind is
 * allowed, and clean reports those.
 */
#include "support/Box_Script.h"

#include <QDialog>

Box_Script::Box_Script()
{
    Modal_Dialogs::set_responder([this](const Modal_Request &r) { return respond(r); });
}

Box_Script::~Box_Script()
{
    Modal_Dialogs::set_responder({});
}

void Box_Script::expect(const QString &title_contains, bool accept,
                        std::function<void(QDialog *)> fill)
{
    answers.append(Answer{title_contains, accept, std::move(fill)});
}

void Box_Script::allow_any(const QString &kind)
{
    allowed_kinds.append(kind);
}

bool Box_Script::respond(const Modal_Request &request)
{
    seen.append(request);
    if (on_box)
        on_box(request);
    // Only the front answer is tried, and a box whose title does not match it leaves the script
    // untouched, so answers must be expected in the order the boxes come.
    if (!answers.isEmpty()
        && (answers.first().title_contains.isEmpty()
            || request.title.contains(answers.first().title_contains))) {
        const Answer answer = answers.takeFirst();
        if (answer.fill && request.dialog)
            answer.fill(request.dialog);
        return answer.accept;
    }
    // An unmatched box is answered "no" even when its kind is allowed; allowing the kind only
    // keeps it out of unexpected.
    if (!allowed_kinds.contains(request.kind))
        unexpected.append(request);
    return false;
}

bool Box_Script::clean(QString *message) const
{
    if (unexpected.isEmpty())
        return true;
    if (message) {
        QStringList lines;
        for (const Modal_Request &r : unexpected)
            lines << QStringLiteral("unexpected %1 box \"%2\": %3").arg(r.kind, r.title, r.text);
        *message = lines.join('\n');
    }
    return false;
}
