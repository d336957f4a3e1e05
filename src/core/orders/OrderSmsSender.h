#pragma once

#include "common/Money.h"

#include <QDateTime>
#include <QString>

// What a customer message about an order is composed from.
struct OrderSmsFacts {
    int hizmetNo = 0;
    QString musteriAdi;
    QString musteriTelefon;
    Money findikMiktari;
    QDateTime teslimatTarihi;
};

// The order follow-up windows' way to the SMS gateway client. The SMS module
// implements it (templates, the SMS_AYARI account row, the connectivity check
// and the result notices live there); tests use a recording fake.
//
// Every send returns false only when the request itself failed (the error was
// already shown to the operator) and the calling action must stop; "no
// internet connection" is reported by the sender and counts as true, so the
// caller goes on (an order is still marked ready).
class OrderSmsSender {
public:
    virtual ~OrderSmsSender() = default;

    // SMS sending is switched on (SMS_AYARI.AKTIFLIK = 1).
    virtual bool active() = 0;

    // The "ready" text the preparation window puts into its editable memo
    // (ready template A).
    virtual QString readyMemoText(const OrderSmsFacts& order) = 0;

    // Sends the preparation window's memo text as the "ready" message
    // (result notice flag SMS_OK2_UYARI).
    virtual bool sendReady(const QString& phone, const QString& text) = 0;

    // Re-sends the "ready" message from the delivery window (ready template B).
    virtual bool sendReadyAgain(const OrderSmsFacts& order) = 0;

    // Sends the "ready" message from the order search (ready template B,
    // its variant with a blank after the name).
    virtual bool sendReadyFromSearch(const OrderSmsFacts& order) = 0;

    // Re-sends the "received" message from the preparation window
    // (received template B).
    virtual bool sendReceivedAgain(const OrderSmsFacts& order) = 0;
};
