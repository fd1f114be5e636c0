// Bit sets over an enumeration's names, as chosen in the editor.
//
// Bit k stands for the k-th name of the enumeration named by the field's display attribute. `EnumMask`
// holds 31 positions (0..30) in an int; `EnumFlags` holds 64, and a position wraps modulo 64.
//
//     EnumMask m;
//     m.Set(0); m.Set(2);
//     m.ToString(std::array{"A", "B", "C"});   // "A, C"; "( ... )" when nothing is set
//     m == 5;                                   // compares the raw bits
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace StudioWorbel::Tools::Property {

namespace Detail {
// The names at the set positions joined with ", ", or "( ... )" when none is set.
template <class IsSet, class Names>
std::string JoinSetNames(IsSet isSet, const Names& names) {
    std::string out;
    int position = 0;
    for (const auto& name : names) {
        if (isSet(position)) {
            if (!out.empty()) out += ", ";
            out += name;
        }
        ++position;
    }
    return out.empty() ? "( ... )" : out;
}
}  // namespace Detail

class EnumMask {
public:
    int32_t flag = 0;

    EnumMask() = default;
    explicit EnumMask(int32_t bits) : flag(bits) {}

    int32_t raw() const { return flag; }
    bool IsSet(int mask) const { return (flag & Bit(mask)) != 0; }
    void Set(int mask) { flag |= Bit(mask); }
    void USet(int mask) { flag &= ~Bit(mask); }
    void Inverse(int mask) { flag ^= Bit(mask); }

    // `names`: the enumeration's names in position order (any range of strings).
    template <class Names>
    std::string ToString(const Names& names) const {
        return Detail::JoinSetNames([this](int p) { return p <= 30 && IsSet(p); }, names);
    }

    int32_t operator&(const EnumMask& other) const { return flag & other.flag; }
    int32_t operator|(const EnumMask& other) const { return flag | other.flag; }
    bool operator==(const EnumMask& other) const { return flag == other.flag; }
    bool operator==(int32_t bits) const { return flag == bits; }
    bool Equals(const EnumMask& other) const { return *this == other; }
    int GetHashCode() const { return flag; }

    template <class V>
    void Fields(V& v) {
        v("flag", flag);
    }

private:
    // Positions cover 0..30; shifting into the sign bit or beyond is undefined, so other positions have no
    // bit.
    static int32_t Bit(int mask) { return mask >= 0 && mask <= 30 ? static_cast<int32_t>(1) << mask : 0; }
};

class EnumFlags {
public:
    uint64_t flags = 0;

    EnumFlags() = default;
    explicit EnumFlags(uint64_t bits) : flags(bits) {}

    uint64_t raw() const { return flags; }
    bool IsSet(int flag) const { return (flags & Bit(flag)) != 0; }
    void Set(int flag) { flags |= Bit(flag); }
    void USet(int flag) { flags &= ~Bit(flag); }
    void Inverse(int flag) { flags ^= Bit(flag); }

    template <class Names>
    std::string ToString(const Names& names) const {
        return Detail::JoinSetNames([this](int p) { return p < 64 && IsSet(p); }, names);
    }

    uint64_t operator&(const EnumFlags& other) const { return flags & other.flags; }
    uint64_t operator|(const EnumFlags& other) const { return flags | other.flags; }
    bool operator==(const EnumFlags& other) const { return flags == other.flags; }
    bool operator==(uint64_t bits) const { return flags == bits; }
    bool Equals(const EnumFlags& other) const { return *this == other; }
    size_t GetHashCode() const { return std::hash<uint64_t>{}(flags); }

    template <class V>
    void Fields(V& v) {
        v("flags", flags);
    }

private:
    static uint64_t Bit(int flag) {
        const int position = ((flag % 64) + 64) % 64;
        return uint64_t{1} << position;
    }
};

}  // namespace StudioWorbel::Tools::Property

template <>
struct std::hash<StudioWorbel::Tools::Property::EnumMask> {
    size_t operator()(const StudioWorbel::Tools::Property::EnumMask& m) const noexcept {
        return std::hash<int32_t>{}(m.flag);
    }
};
template <>
struct std::hash<StudioWorbel::Tools::Property::EnumFlags> {
    size_t operator()(const StudioWorbel::Tools::Property::EnumFlags& m) const noexcept {
        return std::hash<uint64_t>{}(m.flags);
    }
};
