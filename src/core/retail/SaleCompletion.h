#pragma once

#include "Cart.h"
#include "ExchangeCredit.h"
#include "admin/Operator.h"
#include "common/AmountText.h"
#include "common/Money.h"
#include "payment/CokluOdeme.h"

#include <QList>
#include <QString>
#include <optional>

class Database;
class SettingsStore;

// How a retail sale is paid; the stored text is Satislar.SatisTipi.
enum class SaleMode { Nakit, Kart, Veresiye, Coklu, Internet };

// Everything a completed sale records, taken from the counter.
struct SaleRequest {
    SaleMode mode = SaleMode::Nakit;
    QList<CartLine> lines;
    Money total;                   // the sale total the counter shows
    // The credit an exchange started the sale with: the returned sale's
    // money, which the whole-sale return took off the books. The goods are
    // recorded at their value (total + credit), each part of the credit as
    // taken again in the kind it was paid in.
    ExchangeCredit exchangeCredit;
    std::optional<Money> discount; // the general discount, when one is set
    qint64 customerNo = 0;         // the chosen customer; 0: none
    QString customerName;          // the customer field's text
    SplitResult split;             // split payment only
    QString note;                  // "Satış Notu"
    std::optional<Money> tendered; // a cash sale's money handed over; none: the exact amount
    QString userType;              // the logged-in user; empty: nobody
    QString userName;
    Operator discountApprover;     // the manager who approved its discount on the spot, if any
};

struct CompletedSale {
    qint64 saleNo = 0;
    qint64 customerNo = 0;
    Money balanceBefore; // the customer's ToplamBorc before the sale (credit sales)
};

namespace SaleCompletion {

QString modeText(SaleMode mode);          // NAKIT, KART, VERESIYE, COKLUODEME, INTERNET
QString printModeSetting(SaleMode mode);  // NakitSatisFisi, ...
// Whether the sale puts an amount on the customer's account, and how much.
bool isCredit(const SaleRequest& sale);
Money creditAmount(const SaleRequest& sale);

// The number the next sale is expected to get (shown on the cart's lines):
// the number the database issues next, read without writing.
qint64 proposedSaleNo(Database& db, const SettingsStore& settings);

// Records the sale in one transaction: header, sold lines, stock and stock
// movements, the customer's balance, the payment breakdown and the account
// movement. Nothing is written when any step fails. Stock and balances move
// relative to their stored values; the sale number is issued by the
// database inside the posting (NumberCounters). A credit sale is refused (PostingRefused)
// when its customer has been deleted or blacklisted since the choice. The
// settings are only read; the caller writes SonSatisNo after the commit.
CompletedSale post(Database& db, const SettingsStore& settings, const SaleRequest& sale);

// The money handed over for a cash sale, as typed: empty is the exact
// amount (nothing). A text that is not an amount, or less than the total,
// is refused with its text.
struct Tendered {
    std::optional<Money> amount;
    QString refusal;
};
Tendered readTendered(Money total, const AmountInput& typed);

// The account movement's description.
QString movementText(const SaleRequest& sale, qint64 saleNo);

} // namespace SaleCompletion
