#pragma once

// Objects handed out by address that must stay put while the container around them changes.
// They are carved from blocks, so thousands of lines cost a handful of allocations.

#include <cstddef>
#include <memory>
#include <vector>

namespace tavrin {

template <typename T, std::size_t BlockSize = 256>
class StablePool
{
public:
    // A default-constructed object whose address stays valid until Release or Clear.
    T *Allocate()
    {
        if (!m_free.empty()) {
            T *object = m_free.back();
            m_free.pop_back();
            return object;
        }
        if (m_used == BlockSize || m_blocks.empty()) {
            m_blocks.push_back(std::make_unique<T[]>(BlockSize));
            m_used = 0;
        }
        return &m_blocks.back()[m_used++];
    }

    // Resets the object and keeps its place for the next Allocate.
    void Release(T *object)
    {
        *object = T();
        m_free.push_back(object);
    }

    void Clear()
    {
        m_blocks.clear();
        m_free.clear();
        m_used = 0;
    }

private:
    std::vector<std::unique_ptr<T[]>> m_blocks;
    std::vector<T *> m_free;
    std::size_t m_used = 0;
};

} // namespace tavrin
