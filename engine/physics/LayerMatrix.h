#pragma once

#include <array>
#include <cassert>
#include <cstdint>

namespace tw {

// Which pairs of the 32 object layers collide (and set off triggers). Symmetric; everything
// collides until told otherwise.
class LayerMatrix {
public:
    static constexpr int kLayerCount = 32;

    LayerMatrix() { m_rows.fill(~std::uint32_t{0}); }

    bool collides(int a, int b) const { return ((m_rows[index(a)] >> index(b)) & 1u) != 0; }

    // Whether any layer in `layersA` collides with any layer in `layersB` (bit masks).
    bool anyCollide(std::uint32_t layersA, std::uint32_t layersB) const {
        for (int a = 0; layersA != 0; ++a, layersA >>= 1) {
            if ((layersA & 1u) != 0 && (m_rows[a] & layersB) != 0) {
                return true;
            }
        }
        return false;
    }

    void setCollides(int a, int b, bool collide) {
        set(index(a), index(b), collide);
        set(index(b), index(a), collide);
    }

private:
    static int index(int layer) {
        assert(layer >= 0 && layer < kLayerCount);
        return layer;
    }

    void set(int row, int column, bool on) {
        const std::uint32_t bit = std::uint32_t{1} << column;
        m_rows[row] = on ? (m_rows[row] | bit) : (m_rows[row] & ~bit);
    }

    std::array<std::uint32_t, kLayerCount> m_rows{};
};

} // namespace tw
