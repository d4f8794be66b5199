#pragma once

#include <QByteArray>
#include <QMetaType>

// What one register exchange came to, as the transport's judge decided.
struct Register_Verdict
{
    enum class Outcome {
        Good,      // exactly the reply the request asks for
        Refused,   // the controller's exception reply
        Malformed, // an answer, but not the one asked for
        Lost,      // no answer
        Cancelled  // the owner or a teardown withdrew the request
    };

    Outcome outcome = Outcome::Lost;
    // Read and Open_Write: the register bytes after the byte count; File_Read: the record bytes,
    // one record after the other without their sub-response heads; empty otherwise
    QByteArray data;
    int exception_code = 0; // Refused: the controller's exception code

    bool good() const { return outcome == Outcome::Good; }
    // the controller said something: good, refused or malformed
    bool answered() const
    {
        return outcome == Outcome::Good || outcome == Outcome::Refused
               || outcome == Outcome::Malformed;
    }
    // the signed 16-bit big-endian register index of data; 0 outside it
    qint16 register_value(int index) const;

    static Register_Verdict of(Outcome outcome)
    {
        Register_Verdict v;
        v.outcome = outcome;
        return v;
    }
};

Q_DECLARE_METATYPE(Register_Verdict)
