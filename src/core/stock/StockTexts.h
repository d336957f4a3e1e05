/*
 * Holds the stock windows' captions, tab titles, notices and refusals as shared constants. The
 * code that compares an outcome's text and the windows that show it use the same strings.
 */
#pragma once

#include <QString>

// The stock windows' own texts, verbatim.
namespace StockTexts {

// Captions of the product record, the product list and the movement report.
inline const QString RecordCaption = QStringLiteral("Stok Ekle");
inline const QString ListCaption = QStringLiteral("Ürün/Stok Listesi");
inline const QString ReportCaption = QStringLiteral("ÜRÜN/STOK HAREKET");
// The report's pictures.
inline const QString MovementsTab = QStringLiteral("Hareketler");
inline const QString ChartTab = QStringLiteral("Grafik");
// Titles of the report's monthly sales picture and its month-end stock picture.
inline const QString SoldPerMonth = QStringLiteral("Aylık Satış Adedi");
inline const QString StockOverTime = QStringLiteral("Stok (ay sonu)");

// Product record.
inline const QString BarcodeTooShort =
    QStringLiteral("Lütfen Geçerli Bir BARKOD No Giriniz. En az üç basamaklı olmalı, Örn. ( 100 )");
// Refusals for an empty name, cost or sale price.
inline const QString NameEmpty = QStringLiteral("Lütfen Stok Adını Giriniz.");
inline const QString CostEmpty = QStringLiteral("Lütfen Alış Fiyatını Giriniz.");
inline const QString PriceEmpty = QStringLiteral("Lütfen Satış Fiyatını Giriniz.");
inline const QString DuplicateBarcode =
    QStringLiteral("Aynı Barkod ile başka ürün Mevcut, Lütfen barkodu değiştirip tekrar deneyiniz.");
inline const QString Created = QStringLiteral("Yeni Stok Kaydedildi.");
inline const QString Updated = QStringLiteral("Stok Başarıyla Güncellendi.");
// ProductSession::save compares a refusal's text with NotRegistered to learn that the held product
// was deleted, so this wording is matched as well as shown.
inline const QString NotRegistered = QStringLiteral("Bu Ürün Kayıtlı Değil.");
// The refusal of printLabels when no product is held.
inline const QString LoadFirst = QStringLiteral("Lütfen Önce Bir Ürün verisini çekin.");
// SearchEmpty and SearchNone answer an empty search text or no match.
inline const QString SearchEmpty = QStringLiteral("LÜTFEN ARAMAK İÇİN ÖNCE BİR ŞEYLER YAZIN.");
inline const QString SearchNone = QStringLiteral("Bu Şekilde Kaydedilmiş Ürün Bulunamadı.");
// Two parts joined by a newline, so the refusal shows on two lines.
inline const QString SearchManyBarcodes = QStringLiteral("Bu Şekilde Kaydedilmiş birden falza Ürün bulundu.")
                                          + QLatin1Char('\n')
                                          + QStringLiteral(" Lütfen daha belirleyici şekilde tekrar arayınız..");
// The notices of remember and forget; ChooseDesignFirst refuses remember when no design is given.
inline const QString DesignRemembered = QStringLiteral("Harika! Artık barkod tasarımını hatırlayacağız.");
inline const QString ChooseDesignFirst = QStringLiteral("Lütfen Önce Bir Barkod Tasarımı Seçiniz.");
inline const QString DesignForgotten = QStringLiteral("Barkod tasarımı hatırlama, devre dışı bırakıldı.");
inline const QString LabelNote = QStringLiteral("Seçili olan ürünün barkodu basılır.");

// Product list.
inline const QString DeleteQuestion = QStringLiteral("Seçili Kaydı Silmek İstediğinizden Emin misiniz ?");
inline const QString DeleteTitle = QStringLiteral("ÜRÜN LİSTESİ");
inline const QString ListNote = QStringLiteral("Not: Seçmek için çift tıklayın.");

} // namespace StockTexts
