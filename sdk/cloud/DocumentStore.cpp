/*
 * Stores, reads and deletes one JSON document per identity for the user who owns it. The three
 * public calls share Run, which checks user, identity and folder on the calling thread and answers
 * refusals at once. The file work then runs as one worker job under mutex_, and its outcome
 * travels back as the status of a StoreRead.
 */
#include "sdk/cloud/DocumentStore.h"

#include <filesystem>
#include <system_error>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/World.h"
#include "engine/data/DataFolder.h"
#include "sdk/cloud/Auth.h"
#include "sdk/cloud/CloudBackend.h"

namespace sdk::cloud {

namespace {
// Lets the world own the store as a service while the store itself lives in a shared_ptr, which
// weak_from_this needs.
struct StoreHolder {
    std::shared_ptr<DocumentStore> store;
};
}  // namespace

const char* ToString(StoreStatus status) {
    switch (status) {
        case StoreStatus::Ok: return "Ok";
        case StoreStatus::NotSignedIn: return "NotSignedIn";
        case StoreStatus::NotOwner: return "NotOwner";
        case StoreStatus::InvalidIdentity: return "InvalidIdentity";
        case StoreStatus::NotFound: return "NotFound";
        case StoreStatus::Failed: return "Failed";
    }
    return "Failed";
}

std::shared_ptr<DocumentStore> DocumentStore::DefaultInstance(engine::World& world) {
    StoreHolder& holder = world.Service<StoreHolder>();
    if (!holder.store) holder.store = std::make_shared<DocumentStore>(world);
    return holder.store;
}

engine::Task<StoreRead> DocumentStore::Run(Op op, const std::string& identity, engine::Json document) {
    engine::TaskCompletionSource<StoreRead> tcs;
    // Sign-in is checked first, so a signed-out caller with a bad identity gets NotSignedIn.
    std::optional<User> user = Auth::DefaultInstance(world_)->CurrentUser();
    if (!user) {
        tcs.TrySetResult(StoreRead{StoreStatus::NotSignedIn, {}});
        return tcs.Task();
    }
    if (!engine::IsValidFileName(identity)) {
        tcs.TrySetResult(StoreRead{StoreStatus::InvalidIdentity, {}});
        return tcs.Task();
    }
    CloudBackend& backend = CloudBackend::Of(world_);
    const std::filesystem::path folder = backend.File(std::filesystem::path("storage") / identity);
    if (folder.empty()) {  // refused: a link out of the data folder
        tcs.TrySetResult(StoreRead{StoreStatus::Failed, {}});
        return tcs.Task();
    }
    std::weak_ptr<DocumentStore> weak = weak_from_this();
    // The uid is fixed at call time, so a sign-out or a change of user before the job runs does
    // not alter whose call this is.
    backend.RunAfter(0, [weak, op, folder, uid = user->uid, document = std::move(document), tcs]() mutable {
        StoreRead result;
        auto self = weak.lock();
        if (!self) {
            // The store went away before the job ran. The default result, Failed, still completes
            // the task, so an awaiting caller is not left hanging.
            tcs.TrySetResult(result);
            return;
        }
        // Held from the owner check to the last write, so two first writes through this store
        // cannot both find the identity free.
        std::lock_guard lock(self->mutex_);
        const std::filesystem::path ownerFile = folder / "owner.json", documentFile = folder / "document.json";
        engine::JsonParse owner = engine::ParseJsonFile(ownerFile);
        const bool owned = owner && owner.value->is_object() && owner.value->contains("uid");
        if (owned && (*owner.value)["uid"] != uid) {
            result.status = StoreStatus::NotOwner;
        } else if (!owned && !owner.notFound) {
            result.status = StoreStatus::Failed;  // an owner record that cannot be read: refuse rather than guess
        } else if (op == Op::Set) {
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            bool ok = !ec;
            // The owner record goes first: if the document write then fails, the identity is
            // already claimed and the same user can simply set again. An existing record is left
            // as it is.
            if (ok && !owned) ok = static_cast<bool>(engine::WriteJsonFile(ownerFile, engine::Json{{"uid", uid}}, true, {.ownerOnly = true}));
            if (ok) ok = static_cast<bool>(engine::WriteJsonFile(documentFile, document, true, {.ownerOnly = true}));
            result.status = ok ? StoreStatus::Ok : StoreStatus::Failed;
        } else if (!owned) {
            // Without an owner record, get and delete answer NotFound, even if a document file
            // lies in the folder.
            result.status = StoreStatus::NotFound;
        } else if (op == Op::Get) {
            engine::JsonParse doc = engine::ParseJsonFile(documentFile);
            result.status = doc ? StoreStatus::Ok : (doc.notFound ? StoreStatus::NotFound : StoreStatus::Failed);
            if (doc) result.document = std::move(*doc.value);
        } else {
            std::error_code ec;
            // This removes owner.json too, so the identity is free again and the next user to
            // write it becomes its owner.
            std::filesystem::remove_all(folder, ec);
            result.status = ec ? StoreStatus::Failed : StoreStatus::Ok;
        }
        tcs.TrySetResult(std::move(result));
    });
    return tcs.Task();
}

engine::Task<StoreStatus> DocumentStore::SetAsync(const std::string& identity, engine::Json document) {
    StoreRead r = co_await Run(Op::Set, identity, std::move(document));
    co_return r.status;
}

engine::Task<StoreRead> DocumentStore::GetAsync(const std::string& identity) { return Run(Op::Get, identity, {}); }

engine::Task<StoreStatus> DocumentStore::DeleteAsync(const std::string& identity) {
    StoreRead r = co_await Run(Op::Delete, identity, {});
    co_return r.status;
}

}  // namespace sdk::cloud
