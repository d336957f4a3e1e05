#pragma once

#include "common/Money.h"

// What a returned sale gave back that was not put on an account, by the kind
// it had been paid in. An exchange starts the new sale with it, and the new
// sale takes each part back in its own kind, so that the day's cash, card and
// internet figures add up to what the drawer and the terminals took.
struct ExchangeCredit {
    Money nakit;
    Money kart;
    Money internet;

    static ExchangeCredit cash(Money amount)
    {
        ExchangeCredit c;
        c.nakit = amount;
        return c;
    }

    Money total() const { return nakit + kart + internet; }
    bool isZero() const { return total().isZero(); }
};
