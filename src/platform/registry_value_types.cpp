/*
 * Reads a loosely typed QVariant as a DWORD or a string by switching on the type it holds. A type
 * without a case gives nullopt instead of Qt's own conversion, so a double or a bool is not taken
 * for a number.
 */
#include "registry_value_types.h"

#include <QStringList>

#include <limits>

std::optional<std::uint32_t> DwordFromVariant(const QVariant &value)
{
    constexpr qulonglong kMax = std::numeric_limits<std::uint32_t>::max();
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qlonglong n = value.toLongLong();
        if (n < 0 || static_cast<qulonglong>(n) > kMax)
            return std::nullopt;
        return static_cast<std::uint32_t>(n);
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        if (n > kMax)
            return std::nullopt;
        return static_cast<std::uint32_t>(n);
    }
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        // 4294967295 has ten digits, so longer text is refused before parsing and toULongLong
        // cannot overflow. "4294967296" passes here and fails against kMax.
        if (text.isEmpty() || text.size() > 10)
            return std::nullopt;
        // A sign is no digit, so "+5" and "-5" both give none.
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        const qulonglong n = text.toULongLong();
        if (n > kMax)
            return std::nullopt;
        return static_cast<std::uint32_t>(n);
    }
    default:
        return std::nullopt;
    }
}

std::optional<QString> StringFromVariant(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QStringList:
        return value.toStringList().join(QLatin1Char(','));
    default:
        return std::nullopt;
    }
}
