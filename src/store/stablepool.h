#pragma once

// Objects handed out by address that must stay put while the container around them changes.
// They are carved from blocks, so thousands of lines cost a handful of allocations.

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace tavrin {

template <typename T, std::size_t BlockSize = 256>
class StablePool
{
public:
    StablePool() = default;
    StablePool(const StablePool &) = delete;
    StablePool &operator=(const StablePool &) = delete;
    ~StablePool() { Clear(); }

    // A default-constructed object whose address stays valid until Release or Clear.
    T *Allocate()
    {
        if (!m_free.empty()) {
            T *object = m_free.back();
            m_free.pop_back();
            return object;
        }
        if (m_used == BlockSize || m_blocks.empty()) {
            // Left unconstructed: an object is built when it is handed out, so a large file
            // touches its memory once.
            m_blocks.emplace_back(new Block);
            m_used = 0;
        }
        return new (m_blocks.back()->At(m_used++)) T;
    }

    // Resets the object and keeps its place for the next Allocate.
    void Release(T *object)
    {
        *object = T();
        m_free.push_back(object);
    }

    void Clear()
    {
        for (std::size_t block = 0; block < m_blocks.size(); ++block) {
            const std::size_t built = block + 1 == m_blocks.size() ? m_used : BlockSize;
            for (std::size_t i = 0; i < built; ++i)
                std::destroy_at(std::launder(reinterpret_cast<T *>(m_blocks[block]->At(i))));
        }
        m_blocks.clear();
        m_free.clear();
        m_used = 0;
    }

private:
    struct Block {
        alignas(T) std::byte bytes[sizeof(T) * BlockSize];
        void *At(std::size_t i) { return bytes + i * sizeof(T); }
    };

    std::vector<std::unique_ptr<Block>> m_blocks;
    std::vector<T *> m_free;
    std::size_t m_used = 0;
};

} // namespace tavrin
