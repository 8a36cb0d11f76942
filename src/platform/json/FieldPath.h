#pragma once
// Where a value sits in a record, for messages: m_items[1].m_amount, m_counts["gold"].
// Segments borrow their names: each must outlive its Step (field names, keys of the tree).

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Json {

class FieldPath {
public:
    void Push(std::string_view name, bool isKey = false) { m_segments.push_back({name, 0, isKey ? Key : Name}); }
    void Push(std::size_t index) { m_segments.push_back({{}, index, Index}); }
    void Pop() { m_segments.pop_back(); }

    std::string ToString() const {
        std::string out;
        for (const Segment& s : m_segments) {
            if (s.kind == Index) {
                out += '[';
                out += std::to_string(s.index);
                out += ']';
            } else if (s.kind == Key) {
                out += "[\"";
                out += s.name;
                out += "\"]";
            } else {
                if (!out.empty()) out += '.';
                out += s.name;
            }
        }
        return out;
    }

    // One segment for the length of a scope.
    class Step {
    public:
        template <class... Args>
        Step(FieldPath& path, Args&&... args) : m_path(path) {
            m_path.Push(std::forward<Args>(args)...);
        }
        ~Step() { m_path.Pop(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        FieldPath& m_path;
    };

private:
    enum SegmentKind { Name, Key, Index };
    struct Segment {
        std::string_view name;
        std::size_t index;
        SegmentKind kind;
    };
    std::vector<Segment> m_segments;
};

}  // namespace Json
