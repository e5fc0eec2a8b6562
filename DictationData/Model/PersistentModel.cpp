/*
 * Holds one row's field values in memory, tells observers about reads and changes, and keeps both
 * sides of a relationship in step. A plain write goes through willWrite, which keeps the saved
 * values and tells the context, and then changes the value between two announcements. The to-one
 * side carries the relationship's key in values_, so edits of a to-many list become writeToOne
 * calls on the members, which call back into addMember and dropMember on the list's owner. Targets
 * and stored lists are looked up through the context on demand and then cached.
 */
#include "DictationData/Model/PersistentModel.h"

#include "DictationData/Model/ContextState.h"

#include "DictationCore/Concurrency/ObservationRegistrar.h"

#include <algorithm>
#include <atomic>

namespace quillotte {

namespace {
// Counting starts at 1 because 0 marks an identifier as permanent. Relaxed order is enough:
// callers need distinct numbers, not an order among their other memory operations.
std::uint64_t nextTemporaryNumber() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

// Values are pushed in schema order, so a field's index is also its place in values_. A
// relationship starts empty, since its value is a key and not a declared default.
PersistentModel::PersistentModel(const EntitySchema& entity) : entity_(&entity), temporaryNumber_(nextTemporaryNumber()) {
    values_.reserve(entity.fieldCount());
    for (const FieldDescription& field : entity.metadata.fields)
        values_.push_back(field.isRelationship() ? FieldValue{} : field.defaultValue.make());
}

PersistentModel::PersistentModel(const EntitySchema& entity, FetchedRow)
    : entity_(&entity), values_(entity.fieldCount()), temporaryNumber_(nextTemporaryNumber()) {}

PersistentModel::~PersistentModel() = default;

// The switch is isPermanent_, not a non-zero primaryKey_, so an object with a key but not yet
// permanent still shows its temporary number. Number 7 gives key 0 and temporary 7; once permanent
// with key 12 it gives key 12 and temporary 0. Equality and hash change with it, so a hash
// container filled before that moment no longer finds the object.
PersistentIdentifier PersistentModel::persistentModelID() const {
    if (!isPermanent_) return PersistentIdentifier{{}, entity_->name, 0, temporaryNumber_};
    return PersistentIdentifier{storeIdentifier_, entity_->name, primaryKey_, 0};
}

bool PersistentModel::isDeleted() const { return lifecycle_ == Lifecycle::deleted; }

// Reads touched_ and not needsWrite_, which starts out true even for an object no context knows.
bool PersistentModel::hasChanges() const { return touched_; }

ObservationRegistrar* PersistentModel::registrar(std::size_t index) const {
    return index < registrars_.size() ? registrars_[index].get() : nullptr;
}

ObservationRegistrar& PersistentModel::makeRegistrar(std::size_t index) const {
    // Sized for the whole schema at once, while the registrars themselves are made one by one;
    // registrar() takes a short vector or an empty slot to mean that nobody watches.
    if (registrars_.size() <= index) registrars_.resize(entity_->fieldCount());
    if (!registrars_[index]) registrars_[index] = std::make_shared<ObservationRegistrar>();
    return *registrars_[index];
}

Subscription PersistentModel::observe(std::size_t fieldIndex, std::function<void()> didChange) {
    return makeRegistrar(fieldIndex).subscribe(std::move(didChange));
}

void PersistentModel::announce(std::size_t index, bool before) const {
    if (ObservationRegistrar* r = registrar(index)) {
        if (before)
            r->willChange();
        else
            r->didChange();
    }
}

const FieldValue& PersistentModel::readValue(std::size_t index) const {
    // Only a tracked read makes a registrar, so fields read outside tracking cost no allocation.
    if (ObservationRegistrar::isTracking()) makeRegistrar(index).access();
    return values_[index];
}

// Must run before the value changes, or the snapshot would hold the new value.
void PersistentModel::willWrite(std::size_t) {
    // Copied at the first change only: when a saved 5 becomes 6 and then 7, committed_ still holds
    // 5. An inserted object has no saved values to keep.
    if (lifecycle_ == Lifecycle::persisted && !committed_) committed_ = values_;
    needsWrite_ = true;
    if (lifecycle_ == Lifecycle::inserted || lifecycle_ == Lifecycle::persisted)
        if (auto context = context_.lock()) context->noteTouched(*this);
}

void PersistentModel::writeValue(std::size_t index, FieldValue value) {
    willWrite(index);
    announce(index, true);
    values_[index] = std::move(value);
    announce(index, false);
}

// Relationships.

PersistentModel::ToManyState& PersistentModel::toManyState(std::size_t index) const {
    if (toMany_.size() <= index) toMany_.resize(entity_->fieldCount());
    return toMany_[index];
}

std::shared_ptr<PersistentModel> PersistentModel::readToOne(std::size_t index) const {
    if (ObservationRegistrar::isTracking()) makeRegistrar(index).access();
    // The cached target comes before the key, because a target that has not been written yet has
    // no key to look up.
    if (index < toOneTargets_.size())
        if (auto target = toOneTargets_[index].lock()) return target;
    const auto* key = std::get_if<std::int64_t>(&values_[index]);
    auto context = context_.lock();
    if (!key || !context) return nullptr;
    const EntitySchema* destination = context->entityNamed(entity_->field(index).relationship->destination);
    if (!destination) return nullptr;
    auto target = context->object(*destination, *key);
    if (target) {
        if (toOneTargets_.size() <= index) toOneTargets_.resize(entity_->fieldCount());
        toOneTargets_[index] = target;
    }
    return target;
}

// Takes this object off the previous target's list, changes the key and the cached target between
// the two announcements, and then joins the new target's list. Needs an object owned by a
// shared_ptr, since shared_from_this supplies the new member.
void PersistentModel::writeToOne(std::size_t index, const std::shared_ptr<PersistentModel>& target) {
    const RelationshipDescription& relationship = *entity_->field(index).relationship;
    auto previous = readToOne(index);
    // Setting the same target again announces nothing and marks nothing as changed; writeToMany
    // counts on this for members that stay.
    if (previous == target) return;
    if (previous)
        if (auto inverse = previous->entity().fieldIndex(relationship.inverse)) previous->dropMember(*inverse, *this);
    willWrite(index);
    announce(index, true);
    // A target not yet written gets its key when the context writes it.
    values_[index] = target && target->primaryKey_ != 0 ? FieldValue(target->primaryKey_) : FieldValue{};
    if (toOneTargets_.size() <= index) toOneTargets_.resize(entity_->fieldCount());
    toOneTargets_[index] = target;
    announce(index, false);
    if (target)
        if (auto inverse = target->entity().fieldIndex(relationship.inverse))
            target->addMember(*inverse, shared_from_this());
}

// Gives the cached list by reference, so a caller that triggers relationship writes while walking
// it must copy it first. A deleted object that was once permanent still reads its list from the
// store.
std::vector<std::shared_ptr<PersistentModel>>& PersistentModel::materialize(std::size_t index) const {
    ToManyState& state = toManyState(index);
    const bool stored = lifecycle_ == Lifecycle::persisted || (lifecycle_ == Lifecycle::deleted && isPermanent_);
    if (stored && !state.loaded) {
        if (auto context = context_.lock()) {
            const RelationshipDescription& relationship = *entity_->field(index).relationship;
            if (const EntitySchema* destination = context->entityNamed(relationship.destination)) {
                // With A and B found and B and C added earlier, the result is A, B, C.
                auto found = context->members(*destination, relationship.inverse, primaryKey_);
                // Members added before the list was read stay, once.
                if (state.members)
                    for (auto& member : *state.members)
                        if (std::find(found.begin(), found.end(), member) == found.end()) found.push_back(member);
                state.members = std::move(found);
                // Set only after a real read, so a call made without a context or a known
                // destination leaves the read to a later call.
                state.loaded = true;
            }
        }
    }
    if (!state.members) state.members.emplace();
    return *state.members;
}

std::optional<std::vector<std::shared_ptr<PersistentModel>>> PersistentModel::readToMany(std::size_t index) const {
    if (ObservationRegistrar::isTracking()) makeRegistrar(index).access();
    const bool stored = lifecycle_ == Lifecycle::persisted || (lifecycle_ == Lifecycle::deleted && isPermanent_);
    // Tells a relationship that was never set (absent) from one that was set to no members (an
    // empty list).
    if (!stored && !toManyState(index).members) return std::nullopt;
    return materialize(index);
}

void PersistentModel::dropMember(std::size_t index, const PersistentModel& member) {
    ToManyState& state = toManyState(index);
    // With no list in memory there is nothing to remove, and observers hear nothing.
    if (!state.members) return;
    announce(index, true);
    std::erase_if(*state.members, [&](const auto& m) { return m.get() == &member; });
    announce(index, false);
}

void PersistentModel::addMember(std::size_t index, const std::shared_ptr<PersistentModel>& member) {
    ToManyState& state = toManyState(index);
    const bool stored = lifecycle_ == Lifecycle::persisted || (lifecycle_ == Lifecycle::deleted && isPermanent_);
    // Announced even when the list is still unread or already has the member, so observers may
    // hear of a change that leaves the cached list as it was.
    announce(index, true);
    // A stored object's unread list is read later, and finds the member then.
    if (state.members || !stored) {
        if (!state.members) state.members.emplace();
        if (std::find(state.members->begin(), state.members->end(), member) == state.members->end())
            state.members->push_back(member);
    }
    announce(index, false);
}

void PersistentModel::writeToMany(std::size_t index, std::vector<std::shared_ptr<PersistentModel>> members) {
    const RelationshipDescription& relationship = *entity_->field(index).relationship;
    // A copy, because each writeToOne below edits this object's own list through dropMember or
    // addMember and would invalidate the iteration.
    const std::vector<std::shared_ptr<PersistentModel>> current = materialize(index);
    const auto self = shared_from_this();
    for (const auto& old : current) {
        if (std::find(members.begin(), members.end(), old) != members.end()) continue;
        if (auto inverse = old->entity().fieldIndex(relationship.inverse)) old->writeToOne(*inverse, nullptr);
    }
    // Going from A, B to B, C: A was released above, B already points here and is left alone, and
    // C gets this object as its target.
    for (const auto& member : members)
        if (auto inverse = member->entity().fieldIndex(relationship.inverse)) member->writeToOne(*inverse, self);
    announce(index, true);
    // The callbacks above appended in their own order; assigning the caller's list restores the
    // order it asked for.
    toManyState(index).members = std::move(members);
    announce(index, false);
}

void PersistentModel::appendToMany(std::size_t index, const std::shared_ptr<PersistentModel>& member) {
    // Reads the list first, so that addMember, reached through the member's own to-one write,
    // finds a list to append to.
    materialize(index);
    const RelationshipDescription& relationship = *entity_->field(index).relationship;
    if (auto inverse = member->entity().fieldIndex(relationship.inverse))
        member->writeToOne(*inverse, shared_from_this());
}

} // namespace quillotte
