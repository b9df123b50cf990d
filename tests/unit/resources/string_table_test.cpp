// The string table over spreadsheet XML.
#include "engine/resources/string_table.h"

#include <gtest/gtest.h>

namespace {

using TAM::gStringTable;

const char* kSheet = R"(<?xml version="1.0"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"
          xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">
 <Worksheet ss:Name="Texts">
  <Table>
   <Column ss:Width="80"/>
   <Row><Cell><Data ss:Type="String">key</Data></Cell><Cell><Data ss:Type="String">text</Data></Cell></Row>
   <Row><Cell><Data>play</Data></Cell><Cell><Data>Play</Data></Cell><Cell><Data>Spielen</Data></Cell></Row>
   <Row><Cell><Data>play</Data></Cell><Cell><Data>Play again</Data></Cell></Row>
   <Row><Cell><Data>cafe</Data></Cell><Cell><Data>Caf&#233; &#x1F3B3;</Data></Cell></Row>
   <Row><Cell ss:Index="2"><Data>shifted</Data></Cell></Row>
   <Row><Cell><Data>only key</Data></Cell></Row>
   <Row><Cell><Data>empty</Data></Cell><Cell/></Row>
  </Table>
 </Worksheet>
 <Worksheet ss:Name="Ignored"><Table><Row><Cell><Data>other</Data></Cell><Cell><Data>x</Data></Cell></Row></Table></Worksheet>
</Workbook>)";

class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(document.load_string(kSheet)); }
    pugi::xml_document document;
    gStringTable table;
};

TEST_F(StringTableTest, RowsAndCells) {
    table.load(document, 0, 0);
    EXPECT_EQ(table.count(), 7);
    EXPECT_EQ(table.keyColumn(), 1);
    EXPECT_EQ(table.valueColumn(), 2);
    struct Case {
        std::string key, text;
    };
    const Case cases[] = {
        {"key", "text"},  // a heading row is an ordinary entry
        {"play", "Play"}, // the earlier of two rows wins
        {"cafe", "Caf\xc3\xa9 \xf0\x9f\x8e\xb3"},
        {"shifted", "Value not loaded"}, // the index attribute is not interpreted
        {"only key", "Value not loaded"},
        {"empty", ""},
        {"other", "etwas"}, // only the first worksheet is read
        {"missing", "etwas"},
        {"Play", "etwas"}, // keys compare exactly
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.text(c.key), c.text) << c.key;
    }
    EXPECT_EQ(table.entries()[3].row, 4);
}

TEST_F(StringTableTest, OtherColumnsAndMissingKeys) {
    table.load(document, 3, 1);
    // Rows without a third cell keep the key "Value not loaded"; the first of them wins.
    EXPECT_EQ(table.text("Value not loaded"), "key");
    EXPECT_EQ(table.text("Spielen"), "play");
}

TEST_F(StringTableTest, WideTextIsUtf16) {
    table.load(document);
    EXPECT_EQ(table.wideText("cafe"), u"Caf\u00e9 \U0001F3B3");
    EXPECT_EQ(table.wideText("cafe").size(), 7u); // the pin is a surrogate pair
    EXPECT_EQ(table.wideText("missing"), u"etwas");
}

TEST_F(StringTableTest, LoadAppendsAndClearEmpties) {
    table.load(document);
    table.load(document);
    EXPECT_EQ(table.count(), 14);
    table.clear();
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.text("play"), "etwas");

    pugi::xml_document other;
    ASSERT_TRUE(other.load_string("<Workbook><Worksheet/></Workbook>"));
    table.load(other);
    EXPECT_EQ(table.count(), 0);
}

} // namespace
