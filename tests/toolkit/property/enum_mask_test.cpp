/*
 * Checks two bit sets indexed by enum position and the lookup of attributes attached to a class.
 * EnumMask ignores positions outside 0 to 30, while EnumFlags has 64 bits and wraps the position.
 * Both turn their bits into text through a list of names in which the index is the bit position.
 * The lookup tests use Palette, whose registration attaches the attributes they search for.
 */
#include "toolkit/property/enum_mask.h"

#include <gtest/gtest.h>

#include <array>
#include <unordered_set>

#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "toolkit/extensions/attribute_helper.h"
#include "toolkit/property/display_attributes.h"

using namespace StudioWorbel::Tools::Property;
using namespace StudioWorbel::Tools::Attribute;
using StudioWorbel::Tools::Extensions::AttributeHelper;

namespace {

const std::array<const char*, 3> kNames{"A", "B", "C"};

TEST(EnumMask, ToStringJoinsTheSetNames) {
    EnumMask m;
    EXPECT_EQ(m.ToString(kNames), "( ... )");
    m.Set(0);
    m.Set(2);
    EXPECT_EQ(m.ToString(kNames), "A, C");
    // Positions 0 and 2 give 1 + 4 = 5, and the mask compares directly with an integer.
    EXPECT_EQ(m, 5);
    m.USet(0);
    m.Inverse(1);
    EXPECT_EQ(m.ToString(kNames), "B, C");
    m.Inverse(1);
    EXPECT_FALSE(m.IsSet(1));
}

TEST(EnumMask, OperatorsCompareAndCombineTheBits) {
    EnumMask a(0b011), b(0b110);
    EXPECT_EQ(a & b, 0b010);
    EXPECT_EQ(a | b, 0b111);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a.Equals(EnumMask(3)));
    EXPECT_EQ(a.GetHashCode(), 3);
    // Equal masks must have equal hashes for the set to merge them into one element.
    std::unordered_set<EnumMask> set{a, EnumMask(3)};
    EXPECT_EQ(set.size(), 1u);
}

TEST(EnumMask, PositionsOutsideTheSetHaveNoBit) {
    EnumMask m;
    m.Set(30);
    EXPECT_TRUE(m.IsSet(30));
    m.Set(31);
    m.Set(-1);
    // Neither 31 nor -1 changed anything, so the raw value stays non-negative.
    EXPECT_EQ(m.raw(), 1 << 30);
}

TEST(EnumFlags, SixtyFourBitsWrappingModulo64) {
    EnumFlags f;
    f.Set(63);
    EXPECT_EQ(f.raw(), uint64_t{1} << 63);
    f.Set(64);  // position 0
    EXPECT_TRUE(f.IsSet(0));
    EXPECT_EQ(f.ToString(kNames), "A");
    // 127 modulo 64 is 63, so this clears the bit set at the start.
    f.USet(127);
    EXPECT_FALSE(f.IsSet(63));
}

}  // namespace

namespace StudioWorbel::Tools::Property {
// A data asset whose class carries a display attribute.
class Palette : public Engine::DataAsset {
    ENGINE_OBJECT(Palette, Engine::DataAsset)
public:
    EnumMask colours;
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("colours", colours);
    }
};
// Two attributes of different kinds are attached, so the lookup has to pick by class and not take
// the first.
ENGINE_REGISTER(Palette) {
    type.Attribute("Obsolete");
    type.Attribute(EnumMaskDisplayAttribute("Colour").Text());
}
}  // namespace StudioWorbel::Tools::Property

namespace {

TEST(AttributeHelper, FindsTheAttributeOfTheAskedClass) {
    auto mask = AttributeHelper::GetAttribute<EnumMaskDisplayAttribute>(Palette::StaticType());
    ASSERT_TRUE(mask.has_value());
    EXPECT_EQ(mask->type, "Colour");
    EXPECT_FALSE(AttributeHelper::GetAttribute<EnumFlagsDisplayAttribute>(Palette::StaticType()).has_value());
    // Attributes of a derived class must not show up on its base.
    EXPECT_FALSE(AttributeHelper::GetAttribute<EnumMaskDisplayAttribute>(Engine::DataAsset::StaticType()));
}

}  // namespace
