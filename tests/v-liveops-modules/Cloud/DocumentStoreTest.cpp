/*
 * Checks who may write, read and delete a stored document, and what is left on disk afterwards.
 * Calls return tasks that finish while the world steps, so the tests pass them through Await. The
 * signed-in user is shared state: the first successful write ties an identity to that user, and
 * later calls are judged against it.
 */
#include <gtest/gtest.h>

#include "CloudFixture.h"
#include "engine/async/TaskCompletionSource.h"
#include "sdk/cloud/Auth.h"
#include "sdk/cloud/DocumentStore.h"

namespace {

using namespace cloudtest;
using sdk::cloud::StoreStatus;

class DocumentStoreTest : public CloudTest {
protected:
    // Allows two frames for the answer; a slower task fails the expectation before its result is
    // read.
    template <class T>
    T Await(engine::Task<T> t) {
        Frames(2);
        EXPECT_TRUE(t.IsCompletedSuccessfully());
        return t.Result();
    }
    void SignIn() {
        sdk::cloud::Auth::DefaultInstance(*world)->SignInAnonymouslyAsync([](const sdk::cloud::SignInResult&) {});
        Frames(1);
    }
    std::shared_ptr<sdk::cloud::DocumentStore> store() { return sdk::cloud::DocumentStore::DefaultInstance(*world); }
};

TEST_F(DocumentStoreTest, OnlyTheOwningSignedInUserReachesAnIdentity) {
    EXPECT_EQ(Await(store()->SetAsync("DEVICE1", {{"a", 1}})), StoreStatus::NotSignedIn);
    SignIn();
    EXPECT_EQ(Await(store()->SetAsync("../escape", {{"a", 1}})), StoreStatus::InvalidIdentity);
    // NotFound also shows that the write refused before the sign-in left nothing behind.
    EXPECT_EQ(Await(store()->GetAsync("DEVICE1")).status, StoreStatus::NotFound);
    EXPECT_EQ(Await(store()->SetAsync("DEVICE1", {{"a", 1}})), StoreStatus::Ok);
    sdk::cloud::StoreRead read = Await(store()->GetAsync("DEVICE1"));
    EXPECT_EQ(read.status, StoreStatus::Ok);
    EXPECT_EQ(read.document["a"], 1);

    // Another installation's user (another id) is refused for this identity.
    fs::remove(dir / "cloud" / "auth.json");
    sdk::cloud::Auth::DefaultInstance(*world)->SignOut();
    SignIn();
    EXPECT_EQ(Await(store()->SetAsync("DEVICE1", {{"a", 2}})), StoreStatus::NotOwner);
    EXPECT_EQ(Await(store()->GetAsync("DEVICE1")).status, StoreStatus::NotOwner);
    EXPECT_EQ(Await(store()->DeleteAsync("DEVICE1")), StoreStatus::NotOwner);
    // The refused delete must not have touched the owner's data.
    EXPECT_TRUE(fs::exists(dir / "cloud" / "storage" / "DEVICE1"));
}

TEST_F(DocumentStoreTest, EraseRemovesTheDataFromTheDisk) {
    SignIn();
    EXPECT_EQ(Await(store()->SetAsync("DEVICE1", {{"a", 1}})), StoreStatus::Ok);
    EXPECT_EQ(Await(store()->DeleteAsync("DEVICE1")), StoreStatus::Ok);
    EXPECT_FALSE(fs::exists(dir / "cloud" / "storage" / "DEVICE1"));
    // The former owner gets NotFound here, not NotOwner.
    EXPECT_EQ(Await(store()->GetAsync("DEVICE1")).status, StoreStatus::NotFound);
}

}  // namespace
