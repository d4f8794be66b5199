#pragma once

#include <QByteArray>

#include <array>

// Block 3584, 16 registers: the state of dry-contact input i + 1 (0 normal, 1 alarm, 2 fault).
struct Dry_Contact_Record
{
    static constexpr int register_count = 16;

    std::array<quint16, register_count> states{};

    static Dry_Contact_Record decode(const QByteArray &data);
};
