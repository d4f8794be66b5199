/*
 * Runs one poll pass over a Register_Link. The pass is the list of blocks for the link kind. Each
 * block is read chunk by chunk through a Chunk_Window, and each reply arrives in a callback that
 * requests the next chunk, hands a finished block to Live_Values_Model, or ends the pass. Each
 * callback carries the steps epoch it was sent under and does nothing once still() rejects it, so
 * replies from an ended or restarted pass are ignored. cut() ends a pass after the current request
 * or step, and end_pass reports how the pass ended.
 */
#include "parameters/Read_Parameters_Block.h"

#include "link/Register_Link.h"
#include "parameters/Input_Register_Map.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Poll_Block_Table.h"

Read_Parameters_Block::Read_Parameters_Block(Register_Link *link, Live_Values_Model *values,
                                             Link_Kind kind, QObject *parent)
    : QObject(parent), link(link), values(values), pass(Poll_Block_Table::pass(kind)),
      window(Poll_Block_Table::block(Poll_Block_Table::heartbeat).block)
{
}

Read_Parameters_Block::~Read_Parameters_Block()
{
    // Moves to a new epoch, so a reply still in flight fails the still() check.
    steps.move_on();
}

void Read_Parameters_Block::read_all_parameters_slot()
{
    // A call during a pass, or with an empty pass, is ignored and emits nothing.
    if (busy || pass.isEmpty())
        return;
    // A new epoch, so nothing left from an earlier pass acts on this one.
    steps.move_on();
    busy = true;
    cut_after_step = false;
    cut_after_request = false;
    step_index = 0;
    window = Chunk_Window(Poll_Block_Table::block(pass.at(0)).block);
    request_chunk();
}

void Read_Parameters_Block::disconnect_all_signals_to_all_read()
{
    cut(Cut_Point::After_Step);
}

void Read_Parameters_Block::cut(Cut_Point point)
{
    if (!busy)
        return;
    if (point == Cut_Point::After_Step)
        cut_after_step = true;
    else
        cut_after_request = true;
    // between two blocks nothing runs: the pass ends now; between two chunks of a block a cut
    // after the step waits for the block's last chunk
    const bool block_begun = window.start != window.block.start;
    // With a request in flight the callback ends the pass when its reply comes. With none in
    // flight the pass ends here, unless a cut after the step must wait for a begun block's
    // remaining chunks.
    if (!ticket && (cut_after_request || !block_begun))
        end_pass(Pass_End::Cut);
}

void Read_Parameters_Block::stop_pass()
{
    steps.move_on();
    if (ticket)
        link->cancel(ticket);
    // Unlike end_pass, stopping emits neither pass_ended nor read_all_parameters_finish.
    ticket = 0;
    busy = false;
}

void Read_Parameters_Block::request_chunk()
{
    const quint64 at = steps.epoch();
    const Live_Block key = pass.at(step_index);
    const bool heartbeat = key == Poll_Block_Table::heartbeat;
    Register_Request request =
        Register_Request::read(Input_Register_Map::function, window.start, window.count);
    // A block that fits in one request is always counted. The chunks of a larger block, such as
    // rectifiers at 540 registers, are counted only when count_chunk_reads is set.
    request.counted = count_chunk_reads || window.block.count <= Input_Register_Map::max_request;
    ticket = link->send(request, this,
        [this, at, key, heartbeat](const Register_Verdict &verdict) {
            if (!steps.still(at))
                return;
            ticket = 0;
            if (verdict.outcome == Register_Verdict::Outcome::Cancelled) {
                end_pass(Pass_End::Cut);
                return;
            }
            // No answer at all, or a bad heartbeat reply, ends the pass as missed. A bad reply for
            // any other block only marks its window missed, and the pass goes on.
            if (!verdict.answered() || (heartbeat && !verdict.good())) {
                // a controller that does not answer is not asked for the rest of the pass
                emit link_answered(false);
                end_pass(Pass_End::Missed);
                return;
            }
            if (heartbeat)
                emit link_answered(true);
            if (verdict.good())
                window.data += verdict.data;
            else
                window.missed = true; // the block's registers would shift: none of it is used
            if (!window.last_chunk) {
                // A cut after the request ends the pass between chunks here. A cut after the step
                // waits for the last chunk below.
                if (cut_after_request) {
                    end_pass(Pass_End::Cut);
                    return;
                }
                window.advance();
                steps.after(step_gap_ms, [this]() { request_chunk(); });
                return;
            }
            // A missed block is not taken, so its values stay as last read, but step_finished is
            // still emitted.
            if (!window.missed)
                values->take_block(key, window.data);
            emit step_finished(key);
            if (cut_after_step || cut_after_request) {
                end_pass(Pass_End::Cut);
                return;
            }
            // After the last block of the pass, the pass ends as answered.
            if (++step_index >= pass.size()) {
                end_pass(Pass_End::Answered);
                return;
            }
            window = Chunk_Window(Poll_Block_Table::block(pass.at(step_index)).block);
            steps.after(step_gap_ms, [this]() { request_chunk(); });
        });
}

void Read_Parameters_Block::end_pass(Pass_End end)
{
    // Moves to a new epoch, so a reply or queued step from this pass does nothing.
    steps.move_on();
    busy = false;
    ticket = 0;
    end_of_last_pass = end;
    emit pass_ended(end);
    emit read_all_parameters_finish();
}
