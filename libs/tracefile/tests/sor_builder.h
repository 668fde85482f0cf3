// Builds ".sor" version 2 files by hand for the tests, block by block, so a
// test can hold values no instrument sample has (several pulse widths and
// scale factors, very long traces, long event tables, odd texts).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tftest {

// Appends values in the little-endian order the format uses and returns itself, so one chained
// expression spells out a block's layout. Nothing is padded or aligned: the order of the calls is
// the layout.
class Bytes {
public:
    Bytes& U16(std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    // The cast keeps the two's complement bits: -300 becomes 0xFED4, stored as D4 FE.
    Bytes& I16(std::int16_t v) { return U16(static_cast<std::uint16_t>(v)); }
    Bytes& U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    Bytes& Str(const std::string& s) {  // NUL-terminated
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
        return *this;
    }
    // The length is not checked, so a text of another length shifts every field after it.
    Bytes& Fix(const std::string& s) {  // fixed field, no terminator
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    std::vector<std::uint8_t> b;
};

struct PulseSpec {
    std::int16_t Pulse;
    // 20000 therefore means 2 units of 100 ps from one point to the next.
    std::int32_t Spacing;  // 100 ps one-way per 10,000 points
    std::int32_t Points;
};

struct EventSpec {
    EventSpec(std::int32_t time, std::int16_t loss, std::int32_t refl, std::string code = "0F9999",
              std::string comment = "")
        : Time(time), Loss(loss), Refl(refl), Code(std::move(code)), Comment(std::move(comment)) {}
    std::int32_t Time;  // 100 ps one-way
    // Thousandths of a dB; negative for a gainer.
    std::int16_t Loss;
    // Thousandths of a dB, negative as reflectance; the reader takes 0 and INT32_MIN as not
    // measured.
    std::int32_t Refl;
    // Must be six characters, because it is written as a fixed field.
    std::string Code;
    std::string Comment;
};

struct ScaleRun {
    // Thousandths: 2000 doubles each sample of the run.
    std::int16_t Factor;
    std::vector<std::uint16_t> Samples;
};

// The block bodies (without their name header) and the assembled file.
struct SorBuilder {
    // In file order, which is the order of the calls; repeated names are kept.
    std::vector<std::pair<std::string, Bytes>> Blocks;

    SorBuilder& Gen(const std::string& op = "op", const std::string& comment = "", std::int32_t userOffset = 0) {
        Bytes g;
        g.Fix("EN").Str("cable").Str("fibre").I16(652).I16(1550).Str("A").Str("B").Str("code").Fix("BC");
        g.I32(userOffset).I32(0).Str(op).Str(comment);
        Blocks.emplace_back("GenParams", g);
        return *this;
    }
    SorBuilder& Fxd(const std::vector<PulseSpec>& pulses, std::int32_t acqOffset = 0, std::int32_t frontPanel = 0,
                    std::int32_t acqRange = 200000) {
        Bytes f;
        f.U32(1600000000).Fix("km").U16(15500).I32(acqOffset).I32(0).I16(static_cast<std::int16_t>(pulses.size()));
        // Three parallel arrays, not one record per pulse. An empty list leaves only the count of
        // 0.
        for (const auto& p : pulses) f.I16(p.Pulse);
        for (const auto& p : pulses) f.I32(p.Spacing);
        for (const auto& p : pulses) f.I32(p.Points);
        f.I32(146800).I16(810).I32(1000).U16(300).I32(acqRange).I32(0).I32(frontPanel);
        f.U16(20000).I16(1000).U16(0).U16(200).U16(55000).U16(3000).Fix("ST");
        for (int i = 0; i < 4; ++i) f.I32(0);
        Blocks.emplace_back("FxdParams", f);
        return *this;
    }
    SorBuilder& Events(const std::vector<EventSpec>& events, std::int32_t totalLoss, std::uint16_t orl,
                       std::int32_t lossFrom = 0, std::int32_t lossTo = 0) {
        Bytes k;
        k.I16(static_cast<std::int16_t>(events.size()));
        std::int16_t no = 1;
        for (const auto& e : events) {
            // Code and "LS" join into one eight-character field, such as "0F9999LS".
            k.I16(no++).I32(e.Time).I16(200).I16(e.Loss).I32(e.Refl).Fix(e.Code).Fix("LS");
            for (int i = 0; i < 5; ++i) k.I32(e.Time);
            k.Str(e.Comment);
        }
        k.I32(totalLoss).I32(lossFrom).I32(lossTo).U16(orl).I32(0).I32(0);
        Blocks.emplace_back("KeyEvents", k);
        return *this;
    }
    SorBuilder& Points(const std::vector<ScaleRun>& runs) {
        Bytes d;
        std::int32_t total = 0;
        // The total comes from the runs alone, so a test must make the Points of Fxd add up to the
        // same number itself.
        for (const auto& r : runs) total += static_cast<std::int32_t>(r.Samples.size());
        d.I32(total).I16(static_cast<std::int16_t>(runs.size()));
        for (const auto& r : runs) {
            d.I32(static_cast<std::int32_t>(r.Samples.size())).I16(r.Factor);
            for (std::uint16_t s : r.Samples) d.U16(s);
        }
        Blocks.emplace_back("DataPts", d);
        return *this;
    }
    SorBuilder& Raw(const std::string& name, const std::vector<std::uint8_t>& body) {
        Bytes r;
        r.b = body;
        Blocks.emplace_back(name, r);
        return *this;
    }

    // Map, blocks with their name headers, and a Cksum block whose value is
    // left 0 (the reader only reports it).
    std::vector<std::uint8_t> Build() const {
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> all;
        for (const auto& [name, body] : Blocks) {
            std::vector<std::uint8_t> v(name.begin(), name.end());
            v.push_back(0);
            v.insert(v.end(), body.b.begin(), body.b.end());
            all.emplace_back(name, v);
        }
        all.emplace_back("Cksum", std::vector<std::uint8_t>{'C', 'k', 's', 'u', 'm', 0, 0, 0});
        // The Map's own head: tag 4, version 2, size 4 and count 2 bytes.
        std::uint32_t mapSize = 12;
        // Each entry adds its name, a NUL, a 2-byte version and a 4-byte size: 16 bytes for
        // "GenParams".
        for (const auto& [name, v] : all) mapSize += static_cast<std::uint32_t>(name.size()) + 7;
        Bytes out;
        // The explicit length 4 keeps the NUL in the tag. The count includes the Map itself, hence
        // the + 1.
        out.Fix(std::string("Map\0", 4)).U16(200).U32(mapSize).I16(static_cast<std::int16_t>(all.size() + 1));
        // Sizes include the name header. The Map holds no offsets, so a reader finds a block by
        // adding up the sizes before it, and the bodies must follow in this same order.
        for (const auto& [name, v] : all) out.Str(name).U16(200).U32(static_cast<std::uint32_t>(v.size()));
        for (const auto& [name, v] : all) out.b.insert(out.b.end(), v.begin(), v.end());
        return out.b;
    }
};

}  // namespace tftest
