/*
 * Turns comparisons written on a model's key paths into a tree of conditions, without evaluating
 * any of them. Each comparison operator and isIn makes a leaf that holds the field's index and
 * converted values; the logical operators put a new node above the existing ones. Nodes are shared
 * and constant once wrapped, so a predicate can be reused in several larger ones without copying
 * its tree. The model type is part of the predicate's type, which keeps conditions on different
 * classes from being combined.
 */
#pragma once

#include "DictationData/Model/Field.h"
#include "DictationData/Model/FieldValue.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace quillotte {

namespace detail {

// The kind decides which members count: compare uses field, op and value; valueIn uses field and
// values; the other three use children alone. As built here, allOf and anyOf have two children and
// negation has one.
struct PredicateNode {
    enum class Kind { compare, valueIn, allOf, anyOf, negation };
    enum class Op { equal, notEqual, less, lessOrEqual, greater, greaterOrEqual };

    Kind kind = Kind::compare;
    std::size_t field = 0;
    Op op = Op::equal;
    FieldValue value;                // compare: an absent value compares as IS [NOT] NULL
    std::vector<FieldValue> values;  // valueIn
    std::vector<std::shared_ptr<const PredicateNode>> children;
};

} // namespace detail

// A condition on the rows of one model class, built from its key paths:
//
//   Dictation::dayKey == "2025-03-05" && Dictation::createdAt < cutoff
//
// The store evaluates it in SQL; every value is a bound parameter. Text
// compares exactly (byte for byte), as every lookup of the stores does.
template <class Model>
class Predicate {
public:
    // The node must not be null, since node() dereferences it unchecked.
    explicit Predicate(std::shared_ptr<const detail::PredicateNode> node) : node_(std::move(node)) {}
    const detail::PredicateNode& node() const { return *node_; }

    // An overloaded && or || has no short circuit: both operands are built, and both end up in the
    // tree.
    friend Predicate operator&&(const Predicate& a, const Predicate& b) { return combine(a, b, Kind::allOf); }
    friend Predicate operator||(const Predicate& a, const Predicate& b) { return combine(a, b, Kind::anyOf); }
    friend Predicate operator!(const Predicate& a) {
        auto node = std::make_shared<detail::PredicateNode>();
        node->kind = Kind::negation;
        node->children.push_back(a.node_);
        return Predicate(std::move(node));
    }

private:
    using Kind = detail::PredicateNode::Kind;
    // Nests and does not flatten: x && y && z becomes allOf(allOf(x, y), z), so whoever walks the
    // tree must recurse.
    static Predicate combine(const Predicate& a, const Predicate& b, Kind kind) {
        auto node = std::make_shared<detail::PredicateNode>();
        node->kind = kind;
        node->children = {a.node_, b.node_};
        return Predicate(std::move(node));
    }
    std::shared_ptr<const detail::PredicateNode> node_;
};

namespace detail {
// Carries no constraint of its own; the public operators check that T can be made from the value
// before they call it.
template <class M, class T, class V>
Predicate<M> comparison(Field<M, T> field, PredicateNode::Op op, V&& value) {
    auto node = std::make_shared<PredicateNode>();
    node->kind = PredicateNode::Kind::compare;
    node->field = field.index;
    node->op = op;
    // Converted to the field's own type first, so the node holds the same form a stored value has.
    // The conversion is a plain cast: 2.7 compared with an integer field becomes 2.
    node->value = FieldTraits<T>::to(T(std::forward<V>(value)));
    return Predicate<M>(std::move(node));
}
} // namespace detail

// Yields a predicate and not a bool. Where T cannot be constructed from the value, the overload
// drops out and the mismatch shows at compile time.
template <class M, class T, class V>
    requires std::is_constructible_v<T, V>
Predicate<M> operator==(Field<M, T> field, V&& value) {
    return detail::comparison(field, detail::PredicateNode::Op::equal, std::forward<V>(value));
}
template <class M, class T, class V>
    requires std::is_constructible_v<T, V>
Predicate<M> operator!=(Field<M, T> field, V&& value) {
    return detail::comparison(field, detail::PredicateNode::Op::notEqual, std::forward<V>(value));
}
// The four order operators take the field on the left. A range is two leaves joined by &&: field
// >= 10 && field < 20 keeps 10 and leaves out 20.
template <class M, class T, class V>
    requires std::is_constructible_v<T, V>
Predicate<M> operator<(Field<M, T> field, V&& value) {
    return detail::comparison(field, detail::PredicateNode::Op::less, std::forward<V>(value));
}
template <class M, class T, class V>
    requires std::is_constructible_v<T, V>
Predicate<M> operator<=(Field<M, T> field, V&& value) {
    return detail::comparison(field, detail::PredicateNode::Op::lessOrEqual, std::forward<V>(value));
}
template <class M, class T, class V>
    requires std::is_constructible_v<T, V>
Predicate<M> operator>(Field<M, T> field, V&& value) {
    return detail::comparison(field, detail::PredicateNode::Op::greater, std::forward<V>(value));
}
template <class M, class T, class V>
    requires std::is_constructible_v<T, V>
Predicate<M> operator>=(Field<M, T> field, V&& value) {
    return detail::comparison(field, detail::PredicateNode::Op::greaterOrEqual, std::forward<V>(value));
}

// The field holds one of the values; no values: no row.
template <class M, class T>
Predicate<M> isIn(Field<M, T> field, const std::vector<T>& values) {
    auto node = std::make_shared<detail::PredicateNode>();
    node->kind = detail::PredicateNode::Kind::valueIn;
    node->field = field.index;
    // Values keep their order and their duplicates; an empty vector still makes a valueIn node,
    // with nothing in it.
    for (const T& v : values) node->values.push_back(FieldTraits<T>::to(v));
    return Predicate<M>(std::move(node));
}

} // namespace quillotte
