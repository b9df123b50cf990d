// Base64, dates, and the entry points shared by both property-list forms.
#include "engine/resources/plist.h"

#include <boost/core/demangle.hpp>

#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>

namespace TAM {

// Declared here by hand, so these signatures must match the definitions or the program will not
// link.
void readXmlPlist(gAny& target, const void* bytes, size_t size);           // plist_xml.cpp
void readBinaryPlistData(gAny& target, const uint8_t* bytes, size_t size); // plist_binary.cpp

namespace {

// A character's position is its 6-bit value; base64Value is the inverse and must change along with
// it.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives 0 to 63, for example 26 for 'a' and 52 for '0', and -1 for any other character, '=' and
// line breaks included.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian), for any month number:
// months outside 1..12 carry into the year the way timegm does.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    // Month 14 carries one year and becomes month 2. Division truncates toward zero, so month 0
    // comes out as 0 with no carry, and the test below turns it into December of the year before.
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    if (month < 1) {
        month += 12;
        year -= 1;
    }
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // An era is 400 years or 146097 days. Taking off 399 first makes negative years round down:
    // year -1 falls in era -1, not 0.
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t yoe = year - era * 400;
    // Day within the March-based year: 1 March gives 0, 1 April 31, 1 January 306.
    int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1970-01-01 counted from 0000-03-01. For that date era is 4 and
    // doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int64_t year;
    unsigned month, day;
};

// Inverse of daysFromCivil, going through the same March-based eras.
Civil civilFromDays(int64_t days) {
    days += 719468;
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    int64_t doe = days - era * 146097;
    // Takes out the leap days so that each year spans 365. The last term matters only on the final
    // day of an era: without it doe 146096 would give year 400 instead of 399.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month index with March as 0. Day 306 gives 10, which is January, and then day 1.
    int64_t mp = (5 * doy + 2) / 153;
    auto day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    auto month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

} // namespace

// Turns three bytes into four characters and pads a short last group with '=': the single byte
// 0x4D becomes "TQ==". A line break follows each 18 groups, that is 72 characters or 54 bytes,
// even when the data ends there.
std::string base64Encode(const uint8_t* bytes, size_t size) {
    std::string text;
    text.reserve(size / 3 * 4 + size / 54 * 2 + 8);
    size_t groups = 0;
    for (size_t i = 0; i < size; i += 3) {
        uint32_t chunk = static_cast<uint32_t>(bytes[i]) << 16;
        if (i + 1 < size) {
            chunk |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        }
        if (i + 2 < size) {
            chunk |= bytes[i + 2];
        }
        text += kAlphabet[(chunk >> 18) & 63];
        text += kAlphabet[(chunk >> 12) & 63];
        text += i + 1 < size ? kAlphabet[(chunk >> 6) & 63] : '=';
        text += i + 2 < size ? kAlphabet[chunk & 63] : '=';
        if (++groups % 18 == 0) {
            text += "\r\n";
        }
    }
    return text;
}

// Never fails: characters outside the alphabet, line breaks among them, are skipped, the first '='
// ends the data, and leftover bits that fill no byte are dropped.
gAnyData base64Decode(std::string_view text) {
    gAnyData bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') {
            break;
        }
        int value = base64Value(c);
        if (value < 0) {
            continue;
        }
        // Old bits may fall off the top, since only the lowest count bits are still waiting. For
        // "TQ==" the values 19 and 16 make 1232 with count 12; shifted right by 4 that is 0x4D.
        bits = (bits << 6) | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<uint8_t>(bits >> count));
        }
    }
    return bytes;
}

std::string plistDateText(const gDate& date) {
    int64_t days = date.seconds / 86400;
    int64_t rest = date.seconds % 86400;
    // Division truncates toward zero, so times before 1970 leave a negative rest. Second -1
    // becomes day -1 with rest 86399, which prints as 1969-12-31T23:59:59Z.
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    Civil civil = civilFromDays(days);
    char text[64];
    // Four digits is only the least width: a year past 9999 makes the text longer, which the XML
    // writer checks for.
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ",
                  static_cast<long long>(civil.year), civil.month, civil.day,
                  static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                  static_cast<long long>(rest % 60));
    return text;
}

// Exactly "YYYY-MM-DDTHH:MM:SSZ" naming a real day and time: a partial date or one with a
// month 13 is refused rather than read as some other time. Any year from 0000 on is kept,
// before 1970 included.
gDate plistDateFromText(const std::string& text) {
    static constexpr char kShape[] = "dddd-dd-ddTdd:dd:ddZ";
    bool shaped = text.size() == sizeof kShape - 1;
    // The index stays inside both strings because the loop runs only when the lengths agree.
    for (size_t i = 0; shaped && i < text.size(); ++i) {
        shaped = kShape[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : text[i] == kShape[i];
    }
    if (!shaped) {
        throw gPlistError("PlistDate::set() date invalid");
    }
    // Needs no checks of its own, as the shape test has already proved these positions to be
    // digits.
    auto number = [&](size_t at, size_t digits) {
        int value = 0;
        for (size_t i = at; i < at + digits; ++i) {
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must be tested before it indexes kDays; the || chain stops there for month 0 or
    // 13.
    if (month < 1 || month > 12 || day < 1 ||
        day > kDays[month - 1] + (month == 2 && leap ? 1 : 0) || hour > 23 || minute > 59 ||
        second > 59) {
        throw gPlistError("PlistDate::set() date invalid");
    }
    return gDate{daysFromCivil(year, month, day) * 86400 + int64_t{hour} * 3600 +
                 int64_t{minute} * 60 + second};
}

// Picks the form by the leading signature and hands anything without it to the XML parser. The
// size test keeps the comparison inside short buffers.
void readPlist(gAny& target, const void* bytes, size_t size) {
    if (bytes == nullptr || size == 0) {
        throw gPlistError("Plist: Empty plist data");
    }
    if (size >= 8 && std::memcmp(bytes, "bplist00", 8) == 0) {
        readBinaryPlistData(target, static_cast<const uint8_t*>(bytes), size);
    } else {
        readXmlPlist(target, bytes, size);
    }
}

// Writes a four-byte length, lowest byte first, and then the plist: 300 bytes give the prefix 2C
// 01 00 00. Such a stream must be read with readBinaryPlist, since readPlist expects the signature
// at the first byte.
void writeBinaryPlist(const gAny& value, std::ostream& stream) {
    std::vector<uint8_t> bytes = writeBinaryPlistBytes(value);
    // Checked before the first write, so a plist too long for the prefix puts nothing in the
    // stream.
    if (bytes.size() > UINT32_MAX) {
        throw gPlistError("Plist: binary plist too large");
    }
    auto length = static_cast<uint32_t>(bytes.size());
    char prefix[4] = {static_cast<char>(length & 0xFF), static_cast<char>((length >> 8) & 0xFF),
                      static_cast<char>((length >> 16) & 0xFF),
                      static_cast<char>((length >> 24) & 0xFF)};
    stream.write(prefix, 4);
    stream.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
}

// The length is only believed as far as the stream really holds bytes.
void readBinaryPlist(gAny& target, std::istream& stream) {
    unsigned char prefix[4] = {};
    if (!stream.read(reinterpret_cast<char*>(prefix), 4)) {
        throw gPlistError("Plist: binary plist truncated");
    }
    uint32_t length = prefix[0] | (uint32_t{prefix[1]} << 8) | (uint32_t{prefix[2]} << 16) |
                      (uint32_t{prefix[3]} << 24);
    std::vector<uint8_t> bytes;
    constexpr size_t kChunk = 64 * 1024;
    while (bytes.size() < length) {
        // Memory grows by at most 64 KiB ahead of the data, so a damaged prefix claiming 4 GB
        // fails on the first short read without allocating that much.
        size_t part = std::min<size_t>(kChunk, length - bytes.size());
        size_t at = bytes.size();
        bytes.resize(at + part);
        if (!stream.read(reinterpret_cast<char*>(bytes.data() + at),
                         static_cast<std::streamsize>(part))) {
            throw gPlistError("Plist: binary plist truncated");
        }
    }
    // A length of zero skips the loop and is refused here as empty data.
    readPlist(target, bytes.data(), bytes.size());
}

namespace plist_detail {
std::string kindName(const gAny& value) {
    return boost::core::demangle(value.type().name());
}
} // namespace plist_detail

} // namespace TAM
