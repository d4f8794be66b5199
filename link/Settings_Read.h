#pragma once

#include "link/Connection_Transport.h"
#include "link/Epoch_Single_Shot.h"

#include <QByteArray>
#include <QObject>

#include <functional>

class Register_Link;
struct Register_Request;
struct Register_Verdict;

// The settings read over a register link: input register 1 (the protocol version) first when
// asked, then holding registers 0x5000..0x5376 in nine chunks (eight of 100 registers, one of
// 87). Every reply must be good; the first that is not ends the read as Failed with nothing
// handed on.
class Settings_Read : public QObject
{
    Q_OBJECT
public:
    static constexpr int first_register = 0x5000;
    static constexpr int register_count = 887;
    static constexpr int chunk_size = 100;
    static constexpr int version_register = 1;

    Settings_Read(Register_Link *link, QObject *parent = nullptr);
    ~Settings_Read() override;

    int step_gap_ms = 10;

    void start(bool version_check);
    // the read ends as Cut when the running request has ended
    void cut();
    // the read ends now; nothing of it is reported
    void stop();
    bool running() const { return busy; }

signals:
    // a chunk other than the last one was read
    void chunk_read();
    // data: the 1774 register bytes, only with Read_End::Done
    void ended(Read_End end, const QByteArray &data);

private:
    // sends a request; a reply that is not good ends the read as Failed
    void ask(const Register_Request &request, std::function<void(const Register_Verdict &)> on_good);
    // the next step after the step gap, or the end when a cut was asked for
    void next(std::function<void()> step);
    void request_version();
    void request_chunk();
    void finish(Read_End end);

    Register_Link *link;
    Epoch_Single_Shot steps{this};
    quint64 ticket = 0;
    bool busy = false;
    bool cut_asked = false;
    int offset = 0;
    QByteArray gathered;
};
