/*
 * Turns the USB poll pass into Modbus register requests. pass_blocks gives the block order, with
 * the eight cell groups placed between battery and contactors. chunks splits one block into
 * requests of at most max_request registers, and pass_requests joins every block's chunks in pass
 * order. The constexpr lines below define the static members outside the class, so that code
 * taking them by reference, as the QVector initialisers do, has an object to link to.
 */
#include "parameters/Input_Register_Map.h"

#include <algorithm>

constexpr Register_Block Input_Register_Map::general_information;
constexpr Register_Block Input_Register_Map::alarms;
constexpr Register_Block Input_Register_Map::load;
constexpr Register_Block Input_Register_Map::battery;
constexpr Register_Block Input_Register_Map::contactors;
constexpr Register_Block Input_Register_Map::rectifiers;
constexpr Register_Block Input_Register_Map::rectifiers_x1700;
constexpr Register_Block Input_Register_Map::mains;
constexpr Register_Block Input_Register_Map::temperatures;
constexpr Register_Block Input_Register_Map::dry_contacts;
constexpr Register_Block Input_Register_Map::external_devices;
constexpr Register_Block Input_Register_Map::external_ammeters;
constexpr Register_Block Input_Register_Map::bms;

QVector<Register_Block> Input_Register_Map::pass_blocks()
{
    QVector<Register_Block> blocks{general_information, alarms, load, battery};
    for (int g = 1; g <= cell_group_count; ++g)
        blocks.append(cell_group(g));
    blocks << contactors << rectifiers << rectifiers_x1700 << mains << temperatures
           << dry_contacts << external_devices << external_ammeters << bms;
    return blocks;
}

QVector<Register_Block> Input_Register_Map::chunks(const Register_Block &block)
{
    QVector<Register_Block> out;
    // Each chunk takes max_request registers or what is left. For example, rectifiers (540
    // registers) gives five requests of 100 and one of 40. A block with a count of zero gives no
    // request.
    for (int start = block.start; start < block.end(); start += max_request)
        out.append({start, std::min(max_request, block.end() - start)});
    return out;
}

QVector<Register_Block> Input_Register_Map::pass_requests()
{
    QVector<Register_Block> out;
    for (const Register_Block &block : pass_blocks())
        out += chunks(block);
    return out;
}
