#pragma once

#include "AccountMovement.h"
#include "common/Outcome.h"

class Database;
class PrintSink;
class SettingsStore;

// The retroactive receipt ("Fiş'i Tekrar Yazdır", "Geriye Dönük Fişe Bak"):
// the receipt behind a sale or service movement, shown in preview. The
// document number is the movement's SatisNo, else the part of its note
// before "nolu".
namespace RetroReceipt {

enum class Outcome {
    Shown,
    NotSaleOrService, // RetroOnlySaleOrService
    IntakeInProgress, // the service receipt needs this counter's working list
    NotFound,         // RetroNotFound: nothing printed
};

// The document number of a movement; 0 when it has none.
qint64 documentNo(const AccountMovement& m);

// Throws ReportError when the design cannot be loaded.
Outcome show(Database& db, const SettingsStore& settings, PrintSink& sink, const AccountMovement& m);

// The message of an outcome (empty for Shown).
QString text(Outcome outcome);

// show(), and what the operator is told when nothing was shown.
::Outcome<> view(Database& db, const SettingsStore& settings, PrintSink& sink, const AccountMovement& m);

} // namespace RetroReceipt
