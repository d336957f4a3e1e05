#pragma once

#include "Products.h"
#include "common/Outcome.h"

#include <QMap>

class Database;

// The point of sale's quick-sale buttons as the operator arranges them:
// what each button holds, a product put on a button, a button emptied.
class QuickButtonBoard {
public:
    explicit QuickButtonBoard(Database& db) : m_db(db) {}

    // The products on the buttons, by button number.
    QMap<int, Product> assigned();
    // A product picked for button n goes on it; returns the button it left
    // (0: none).
    int put(const Product& p, int n);
    // "Ekle": the button is emptied before a product is picked for it.
    void clear(int n);
    // "Çıkar": the product comes off the button (Done); an empty button
    // asks whether a product is to be put on it instead.
    Outcome<> takeOff(int n);
    // The question of an empty button: "Evet" opens the product picker.
    static Outcome<> emptyButtonQuestion();

private:
    Database& m_db;
};
