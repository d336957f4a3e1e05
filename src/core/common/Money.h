#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

// An exact amount of money (or of kilograms): a count of ten-thousandths,
// as the shop's amount fields keep four decimals. Amount text is the Turkish
// form "1.234,50": dots between thousands, a comma before the decimals.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { Money m; m.m_units = units; return m; }
    static constexpr Money fromInt(std::int64_t whole)
    {
        if (whole > INT64_MAX / Scale || whole < INT64_MIN / Scale)
            refuseOverflow();
        return fromUnits(whole * Scale);
    }

    // Parses amount text: every '.' is removed, ',' is the decimal separator,
    // a leading '-' makes it negative. Blanks around the text are ignored.
    // Digits beyond the fourth decimal are rounded half away from zero.
    // Empty or anything else: no value.
    static std::optional<Money> parse(const QString& text);
    // Like parse, but an empty text is 0 (the shop reads an empty amount as 0).
    static std::optional<Money> parseOrZero(const QString& text);

    // From a database value: integer ten-thousandths; NULL is 0.
    static Money fromDb(const QVariant& v);
    QVariant toDb() const { return QVariant::fromValue<qlonglong>(m_units); }

    // "1.234,50": grouping dots, comma, two decimals (rounded half away from zero).
    QString toText() const;
    // "1234,5": no grouping, only the decimals that are not zero (as typed by a user).
    QString toPlainText() const;

    constexpr std::int64_t units() const { return m_units; }
    bool isZero() const { return m_units == 0; }
    bool isWhole() const { return m_units % Scale == 0; }
    std::int64_t wholePart() const { return m_units / Scale; }

    // Arithmetic never wraps: a result beyond what the amount can hold
    // throws PostingRefused (OverflowText) and nothing is computed.
    Money operator+(Money o) const
    {
        std::int64_t r;
        if (__builtin_add_overflow(m_units, o.m_units, &r))
            refuseOverflow();
        return fromUnits(r);
    }
    Money operator-(Money o) const
    {
        std::int64_t r;
        if (__builtin_sub_overflow(m_units, o.m_units, &r))
            refuseOverflow();
        return fromUnits(r);
    }
    Money operator-() const
    {
        if (m_units == INT64_MIN)
            refuseOverflow();
        return fromUnits(-m_units);
    }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    // Price × quantity, rounded half away from zero to four decimals.
    Money operator*(Money o) const;
    // The same product, nothing when it lies beyond ±limit.
    std::optional<Money> timesWithin(Money o, Money limit) const;
    // This ÷ o, rounded half away from zero to four decimals; nothing for 0.
    std::optional<Money> dividedBy(Money o) const;
    // How many whole percent this is of base, truncated toward zero
    // ("12%" for 0,125); nothing for a base of 0.
    std::optional<std::int64_t> percentOf(Money base) const;

    static inline const QString OverflowText =
        QStringLiteral("Tutar hesaplanamayacak kadar büyük; işlem yapılmadı. Lütfen miktarı ve fiyatı kontrol edin.");
    auto operator<=>(const Money&) const = default;

private:
    [[noreturn]] static void refuseOverflow();
    std::int64_t m_units = 0;
};

Q_DECLARE_METATYPE(Money)
