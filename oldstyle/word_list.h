// SPDX-License-Identifier: MIT
// The old-fashioned word list: 236 key/replacement rows, looked up through the word index
// (word_list_index.h).
//
// The rows are kept in the order of the table, which is strictly ascending byte order of
// the upper-cased keys; the checks below prove that at compile time.
// Most rows are verb forms whose replacement follows the -eth rule; they are written as
// eth(key) and their replacement is made from the key when the table is built.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "text/characters.h"
#include "text/word_row.h"
#include "text/word_table.h"

namespace verbalix::detail {

inline constexpr int kOldFashionedWordCount = 236;
inline constexpr int kOldFashionedWordWidth = 30;  // key and replacement fields

using OldFashionedWordTable = WordTable<kOldFashionedWordWidth, kOldFashionedWordWidth>;

// A row whose replacement is empty follows the -eth rule.
constexpr bool followsEthRule(const WordRow& row) { return row.replacement.empty(); }

constexpr WordRow eth(std::string_view key) { return {key, {}}; }

// A replacement made by the -eth rule, held in fixed storage.
struct EthForm {
    std::array<char, kOldFashionedWordWidth + 3> chars{};
    std::size_t length = 0;

    constexpr std::string_view view() const { return {chars.data(), length}; }
};

// The key in lower case, its final "es" removed (or, when it does not end in "es", its
// final "s"), and "eth" appended: abides -> abideth, BEARs -> beareth, crys -> cryeth.
constexpr EthForm ethForm(std::string_view key) {
    EthForm form;
    std::size_t n = key.size() < kOldFashionedWordWidth ? key.size() : kOldFashionedWordWidth;
    for (std::size_t i = 0; i < n; ++i) {
        form.chars[i] = static_cast<char>(lowerCaseLetter(static_cast<unsigned char>(key[i])));
    }
    if (n >= 2 && form.chars[n - 2] == 'e' && form.chars[n - 1] == 's') {
        n -= 2;
    } else if (n >= 1 && form.chars[n - 1] == 's') {
        n -= 1;
    }
    for (char c : std::string_view("eth")) form.chars[n++] = c;
    form.length = n;
    return form;
}

// The rows in table order.
inline constexpr std::array<WordRow, kOldFashionedWordCount> kOldFashionedWordList{{
    eth("abides"),
    eth("accepts"),
    {"against", "'gainst"},
    {"amongst", "mongst"},
    {"and", "&"},
    {"angry", "wroth"},
    {"animal", "beast"},
    {"anything", "nought"},
    {"anyway", "any wise"},
    eth("approaches"),
    {"are", "art"},
    eth("arises"),
    {"ask", "bid"},
    {"asked", "beseeched"},
    {"asks", "bids"},
    {"atheists", "heathen"},
    eth("attacks"),
    {"bad", "most foul"},
    eth("BEARs"),
    eth("becomes"),
    {"between", "'twixt"},
    {"bigger", "greater"},
    eth("BLOWs"),
    {"boy", "young man"},
    eth("BREAKs"),
    eth("BRINGs"),
    {"brothers", "brethren"},
    {"buddhists", "heathen"},
    eth("CALLs"),
    {"can", "canst"},
    {"CAST", "casteth"},
    {"CATCH", "catcheth"},
    {"cathy", "catherine"},
    {"childless", "barren"},
    {"clothes", "raiment"},
    {"colour", "hue"},
    {"coloured", "hued"},
    {"colours", "hues"},
    eth("COMEs"),
    {"commits", "committeth"},
    {"confuse", "vex"},
    {"confused", "vexed"},
    {"confuses", "vexeth"},
    eth("consents"),
    {"consequently", "thus"},
    {"correctly", "aright"},
    eth("crosses"),
    eth("crys"),
    {"dared", "durst"},
    eth("decays"),
    {"deceive", "seduce"},
    {"deceived", "seduced"},
    {"decide", "judge"},
    {"declare", "declareth"},
    eth("declares"),
    {"decorated", "garnished"},
    eth("depends"),
    eth("desires"),
    {"did", "didst"},
    {"die", "perish"},
    eth("disdains"),
    {"does", "doth"},
    eth("DRAWs"),
    eth("drinks"),
    eth("DRIVEs"),
    eth("DROPs"),
    {"drunkard", "winebibber"},
    {"empty", "desolate"},
    eth("endures"),
    {"enemy", "foe"},
    {"equipment", "equipage"},
    {"even", "e'en"},
    {"evening", "eve'"},
    {"EVERYTHING", "All"},
    eth("exalts"),
    eth("exists"),
    {"expensive", "precious"},
    eth("falls"),
    {"fantastic", "most glorious"},
    eth("flows"),
    {"flys", "fliest"},
    {"forget", "forgeteth"},
    eth("forgets"),
    {"forwards", "forth"},
    {"g'day", "good day"},
    {"gets", "getteth"},
    {"girl", "damsel"},
    {"girlfriend", "fiancee"},
    {"girls", "damsels"},
    {"give", "offer"},
    eth("GIVEs"),
    eth("GOes"),
    {"good", "Good"},
    {"goods", "spoils"},
    {"great", "Great"},
    {"greed", "covetousness"},
    {"greedy", "covetous"},
    {"greetings", "salutations"},
    eth("HANGs"),
    {"happily", "haply"},
    {"has", "hath"},
    {"hello", "good day"},
    {"hi", "good day"},
    {"hides", "hidest"},
    {"hindus", "heathen"},
    {"hits", "hitteth"},
    eth("HOLDs"),
    {"housekeeper", "wench"},
    {"humankind", "mankind"},
    {"instructed", "charged"},
    {"invited", "besought"},
    eth("KEEPs"),
    {"kindness", "mercy"},
    {"knew", "wist"},
    {"knowledge", "Knowledge"},
    eth("knows"),
    eth("LAYs"),
    eth("lends"),
    {"lier", "hypocrite"},
    {"liers", "hypocrites"},
    eth("lies"),
    eth("likes"),
    {"live", "liveth"},
    eth("looks"),
    {"LOVE", "Love"},
    {"lovely", "blessed"},
    eth("lowers"),
    {"MAKE", "maketh"},
    eth("makes"),
    eth("matters"),
    {"may", "mayst"},
    eth("meets"),
    eth("mocks"),
    {"morning", "morn"},
    {"mourned", "bewailed"},
    {"muslims", "heathen"},
    {"naughty", "sinful"},
    {"near", "nigh"},
    {"need", "needeth"},
    {"never", "ne'er"},
    {"nothing", "nought"},
    {"noticed", "beheld"},
    {"often", "oft'"},
    {"onwards", "forth"},
    {"opened", "oped"},
    {"overeating", "surfeiting"},
    {"pains", "woes"},
    {"people", "men"},
    {"perceive", "perceiv'st"},
    {"perform", "performeth"},
    eth("performs"),
    {"perhaps", "peradventure"},
    {"pete", "peter"},
    eth("pierces"),
    eth("plays"),
    {"poor", "woeful"},
    {"preacher", "prophet"},
    {"pretty", "sinful"},
    {"promise", "promiseth"},
    eth("provides"),
    eth("PULLs"),
    {"put", "put'st"},
    {"puts", "putteth"},
    {"puzzled", "perplexed"},
    eth("quickens"),
    eth("rattles"),
    {"regard", "regardest"},
    {"reprimanded", "rebuked"},
    eth("resides"),
    {"revere", "fear"},
    {"reveres", "fears"},
    eth("reverses"),
    eth("rises"),
    {"RUNs", "runneth"},
    {"rushes", "hasteth"},
    eth("saves"),
    {"saw", "saweth"},
    {"says", "saith"},
    {"seek", "seeketh"},
    eth("seeks"),
    {"sexy", "sinful"},
    eth("SHAKEs"),
    {"shall", "shalt"},
    {"she", "She"},
    eth("shoots"),
    {"should", "shouldst"},
    eth("SHOWs"),
    eth("sings"),
    {"skies", "heavens"},
    eth("SLIPs"),
    {"smelly", "odorous"},
    eth("speaks"),
    eth("STANDs"),
    eth("STAYs"),
    eth("STICKs"),
    {"storm", "tempest"},
    {"strange", "strange and wonderful"},
    {"suffers", "sufferest"},
    eth("TAKEs"),
    eth("TALKs"),
    eth("TEARs"),
    eth("tells"),
    eth("tends"),
    {"them", "they"},
    {"therefore", "thus"},
    {"thrown", "strewn"},
    eth("THROWs"),
    eth("TOUCHes"),
    {"treads", "treadest"},
    {"TRUTH", "Truth"},
    eth("TURNs"),
    {"ultimate", "Ultimate"},
    {"unless", "lest"},
    {"until", "till"},
    {"urge", "compel"},
    {"various", "divers"},
    {"wait", "waiteth"},
    eth("WALKs"),
    eth("warms"),
    eth("WEARs"),
    {"whatever", "whatsoever"},
    {"who", "whom"},
    {"whoever", "whosoever"},
    {"why", "wherefore"},
    {"winner", "victor"},
    {"wisdom", "Wisdom"},
    {"wish", "wishest"},
    eth("WORKs"),
    {"would", "wouldst"},
    {"write", "writeth"},
    {"written", "writ"},
    {"yes", "YEA"},
    {"you", "thee"},
    {"your", "thine"},
    {"yours", "thine"},
    {"yourself", "thyself"},
}};

namespace word_list_checks {

constexpr bool keysStrictlyAscending() {
    for (std::size_t i = 1; i < kOldFashionedWordList.size(); ++i) {
        const std::string_view previous = kOldFashionedWordList[i - 1].key;
        if (compareUpperCased(previous, kOldFashionedWordList[i].key) >= 0) return false;
    }
    return true;
}

// Every text fits its 30-character field, so nothing is cut when the table is built, and
// every -eth key ends in "s" as the rule needs.
constexpr bool fieldsFit() {
    for (const WordRow& row : kOldFashionedWordList) {
        if (row.key.empty() || row.key.size() > kOldFashionedWordWidth) return false;
        const std::string_view replacement =
            followsEthRule(row) ? ethForm(row.key).view() : row.replacement;
        if (replacement.size() > kOldFashionedWordWidth) return false;
        const auto last = lowerCaseLetter(static_cast<unsigned char>(row.key.back()));
        if (followsEthRule(row) && last != 's') return false;
    }
    return true;
}

}  // namespace word_list_checks

static_assert(word_list_checks::keysStrictlyAscending());
static_assert(word_list_checks::fieldsFit());

// Adds the rows in table order (the -eth replacements made here), for a table whose
// storage holds exactly kOldFashionedWordCount entries.
void fillOldFashionedWordList(OldFashionedWordTable& table);

}  // namespace verbalix::detail
