#pragma once

#include "link/Mode_Operation.h"

#include <QObject>

#include <memory>

// Calls finish once, the first time sender emits signal; the link is then removed.
template <class Sender, class Signal>
void finish_on(Sender *sender, Signal signal, QObject *context, Mode_Operation::Finish finish)
{
    auto link = std::make_shared<QMetaObject::Connection>();
    *link = QObject::connect(sender, signal, context, [link, finish]() {
        QObject::disconnect(*link);
        finish();
    });
}
