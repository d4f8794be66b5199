#pragma once

#include <QObject>

#include <functional>

// Single shots that come to nothing once their owner has moved on: each shot carries the epoch
// it was made in and runs only while the epoch is still the same and the owner lives.
class Epoch_Single_Shot
{
public:
    explicit Epoch_Single_Shot(QObject *owner) : owner(owner) {}

    // step runs after ms, unless move_on() comes first
    void after(int ms, std::function<void()> step);
    // every shot made so far never runs
    void move_on() { ++current; }
    quint64 epoch() const { return current; }
    bool still(quint64 epoch) const { return epoch == current; }

private:
    QObject *owner;
    quint64 current = 0;
};
