/*
 * Forwards the operator's button edits to Products with the database it holds. takeOff looks at
 * the button first: it clears only a button that holds a product, and for an empty one it returns
 * the question that offers to add a product.
 */
#include "QuickButtonBoard.h"

#include "RetailTexts.h"

QMap<int, Product> QuickButtonBoard::assigned()
{
    return Products::quickButtons(m_db);
}

int QuickButtonBoard::put(const Product& p, int n)
{
    return Products::assignQuickButton(m_db, p.no, n);
}

void QuickButtonBoard::clear(int n)
{
    Products::clearQuickButton(m_db, n);
}

Outcome<> QuickButtonBoard::takeOff(int n)
{
    if (!Products::onQuickButton(m_db, n))
        return emptyButtonQuestion();
    Products::clearQuickButton(m_db, n);
    return Outcome<>::done();
}

Outcome<> QuickButtonBoard::emptyButtonQuestion()
{
    return Outcome<>::question(RetailTexts::QuickButtonEmptyQuestion, RetailTexts::QuickButtonEmptyTitle);
}
