// Commands other subsystems register are keyed by a typed id: the ids and the
// names of the action table agree, the commands without a table entry have
// their own ids, and a handler registered under an id is the one the window
// finds under the command's name.
#include "main_window/ActionIds.h"
#include "main_window/Actions.h"

#include <gtest/gtest.h>

namespace {

class RegisteredCommandsTest : public ::testing::Test {
protected:
    // An empty table, as the start-up registration begins with.
    void SetUp() override { startCommandRegistration(); }
};

TEST_F(RegisteredCommandsTest, IdsAndNamesAgree) {
    struct Case {
        ActionId id;
        const char* name;
    };
    const Case cases[] = {
        {ActionId::aUj, "aUj"},
        {ActionId::aKifizet, "aKifizet"},
        {ActionId::aPirel, "aPirel"},
        {ActionId::aUzletkoto, "aUzletkoto"},
        {ActionId::PirelCurlEllenoriz, "PirelCurlEllenoriz"},
        {ActionId::PirelStatuszLekerdez, "PirelStatuszLekerdez"},
        {ActionId::PirelKuldendoKuld, "PirelKuldendoKuld"},
        {ActionId::SzlaImportFile, "SzlaImportFile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(actionIdOf(QString::fromLatin1(c.name)).has_value());
        EXPECT_EQ(*actionIdOf(QString::fromLatin1(c.name)), c.id);
    }
    // Names no id has: a misspelling, another case, the window's prefix.
    for (const char* name : {"aKifizett", "akifizet", "frm_Main.aKifizet", ""})
        EXPECT_FALSE(actionIdOf(QString::fromLatin1(name)).has_value()) << name;
}

TEST_F(RegisteredCommandsTest, EveryTableEntryHasItsId) {
    for (const TActionDef& def : actionTable()) {
        const QString name = QString::fromLatin1(def.name);
        const std::optional<ActionId> id = actionIdOf(name);
        EXPECT_TRUE(id.has_value()) << def.name;
    }
    // The commands without an entry stay out of the table.
    for (const char* name :
         {"PirelCurlEllenoriz", "PirelStatuszLekerdez", "PirelKuldendoKuld", "SzlaImportFile"})
        EXPECT_EQ(findActionDef(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(RegisteredCommandsTest, HandlerRegisteredUnderAnIdIsFoundByItsName) {
    int kifizet = 0;
    int import = 0;
    registerMainCommand(ActionId::aKifizet, [&kifizet] { ++kifizet; });
    registerMainCommand(ActionId::SzlaImportFile, [&import] { ++import; });
    ASSERT_TRUE(registeredCommandOf(QStringLiteral("aKifizet")));
    registeredCommandOf(QStringLiteral("aKifizet"))();
    registeredCommand(ActionId::SzlaImportFile)();
    EXPECT_EQ(kifizet, 1);
    EXPECT_EQ(import, 1);
    EXPECT_FALSE(registeredCommand(ActionId::aKifizet2)) << "a neighbour stays unregistered";
    EXPECT_FALSE(registeredCommandOf(QStringLiteral("aKifizett")));
    // A second registration replaces the first.
    registerMainCommand(ActionId::aKifizet, [&kifizet] { kifizet += 10; });
    registeredCommand(ActionId::aKifizet)();
    EXPECT_EQ(kifizet, 11);
    // The start-up registration begins anew: nothing registered before stays.
    startCommandRegistration();
    EXPECT_FALSE(registeredCommand(ActionId::aKifizet));
}

} // namespace
