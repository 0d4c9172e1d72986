/*
 * Checks that ownership, names and tags work both for TComponent and for plain QObject instances,
 * through free functions that accept either. Objects created with new belong to their parent, so
 * the stack-allocated form deletes them at the end of the test.
 */
#include "platform/rtl/Component.h"

#include <gtest/gtest.h>

namespace {

TEST(ComponentTest, OwnerNameAndTag)
{
    QObject form;
    auto *query = new TComponent(&form, QStringLiteral("QryNmTProt"));
    EXPECT_EQ(query->Owner(), &form);
    EXPECT_EQ(query->Name(), QStringLiteral("QryNmTProt"));

    setComponentTag(query, 7);
    EXPECT_EQ(query->Tag(), 7);
    EXPECT_EQ(componentTag(query), 7);

    // Declared after the form, so it is destroyed first and leaves the form's child list before
    // the form deletes its children.
    QObject control(&form);
    EXPECT_EQ(componentTag(&control), 0);
    setComponentTag(&control, -3);
    EXPECT_EQ(componentTag(&control), -3);
    EXPECT_EQ(componentTag(nullptr), 0);
}

TEST(ComponentTest, ComponentsInCreationOrderAndFoundByNameIgnoringCase)
{
    QObject form;
    auto *first = new TComponent(&form, QStringLiteral("DtsPEmpresa"));
    new QObject(&form); // unnamed: not a component
    auto *second = new QObject(&form);
    second->setObjectName(QStringLiteral("cmbEmpresa"));
    auto *grandchild = new TComponent(second, QStringLiteral("Inner"));

    // The grandchild belongs to second and is not listed here.
    EXPECT_EQ(ownedComponents(&form), (QObjectList{first, second}));
    EXPECT_EQ(findComponent(&form, QStringLiteral("CMBEMPRESA")), second);
    EXPECT_EQ(findComponent(&form, QStringLiteral("dtspempresa")), first);
    EXPECT_EQ(findComponent(&form, QStringLiteral("Inner")), nullptr); // only the owner's own components
    EXPECT_EQ(findComponent(second, QStringLiteral("inner")), grandchild);
    // An empty name must not match the unnamed child created above.
    EXPECT_EQ(findComponent(&form, QString()), nullptr);
    EXPECT_EQ(findComponent(nullptr, QStringLiteral("x")), nullptr);
}

} // namespace
