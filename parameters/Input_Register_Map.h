#pragma once

#include "parameters/Register_Block.h"

#include <QVector>

// The controller's live-parameter blocks, all input registers, in the order a USB poll pass
// reads them. A block of more than max_request registers is read in chunks of that many.
class Input_Register_Map
{
public:
    static constexpr int function = 4;
    static constexpr int max_request = 100;
    static constexpr int cell_group_count = 8;

    static constexpr Register_Block general_information{0x0000, 17};
    static constexpr Register_Block alarms{0x0100, 34};
    static constexpr Register_Block load{0x0200, 56};
    static constexpr Register_Block battery{0x0300, 35};
    static constexpr Register_Block contactors{0x0800, 4};
    static constexpr Register_Block rectifiers{0x0900, 540};
    static constexpr Register_Block rectifiers_x1700{0x1700, 900};
    static constexpr Register_Block mains{0x0C00, 7};
    static constexpr Register_Block temperatures{0x0D00, 5};
    static constexpr Register_Block dry_contacts{0x0E00, 16};
    static constexpr Register_Block external_devices{0x0F00, 2};
    static constexpr Register_Block external_ammeters{0x1200, 8};
    static constexpr Register_Block bms{0x1300, 977};

    // cell group g = 1..8: 90 registers from 1024 + 128 x (g - 1)
    static constexpr Register_Block cell_group(int g) { return {1024 + 128 * (g - 1), 90}; }

    // the fourteen steps of a pass; the cell groups are one step of eight blocks
    static QVector<Register_Block> pass_blocks();
    // a block as its requests: chunks of max_request registers, the last one the rest
    static QVector<Register_Block> chunks(const Register_Block &block);
    // every request of one USB pass in order (43 of them)
    static QVector<Register_Block> pass_requests();
};
