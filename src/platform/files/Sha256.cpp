#include "platform/files/Sha256.h"

#include "platform/RuntimeLibrary.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include <openssl/evp.h>

#include <array>

namespace platform {

namespace {

// libcrypto's digest calls, loaded when a hash is first made.
struct Crypto {
    bool usable = false;
    decltype(&::EVP_MD_CTX_new) newContext = nullptr;
    decltype(&::EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&::EVP_sha256) sha256 = nullptr;
    decltype(&::EVP_DigestInit_ex) init = nullptr;
    decltype(&::EVP_DigestUpdate) update = nullptr;
    decltype(&::EVP_DigestFinal_ex) final = nullptr;
};

const Crypto& crypto() {
    static const Crypto library = [] {
        Crypto loaded;
        RuntimeLibrary lib({"libcrypto.so.3", "libcrypto.so"});
        lib.find(loaded.newContext, "EVP_MD_CTX_new");
        lib.find(loaded.freeContext, "EVP_MD_CTX_free");
        lib.find(loaded.sha256, "EVP_sha256");
        lib.find(loaded.init, "EVP_DigestInit_ex");
        lib.find(loaded.update, "EVP_DigestUpdate");
        lib.find(loaded.final, "EVP_DigestFinal_ex");
        loaded.usable = lib.usable();
        return loaded;
    }();
    return library;
}

} // namespace

struct Sha256::State {
    EVP_MD_CTX* context = nullptr; // libcrypto's, or null: Qt's below
    QCryptographicHash qt{QCryptographicHash::Sha256};
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    const Crypto& lib = crypto();
    if (!lib.usable)
        return;
    state_->context = lib.newContext();
    if (state_->context && lib.init(state_->context, lib.sha256(), nullptr) != 1) {
        lib.freeContext(state_->context);
        state_->context = nullptr;
    }
}

Sha256::~Sha256() {
    if (state_->context)
        crypto().freeContext(state_->context);
}

void Sha256::add(const char* data, std::size_t size) {
    if (state_->context)
        crypto().update(state_->context, data, size);
    else
        state_->qt.addData(QByteArrayView(data, qsizetype(size)));
}

std::string Sha256::hex() {
    if (!state_->context)
        return state_->qt.result().toHex().toStdString();
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    crypto().final(state_->context, digest.data(), &length);
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 0xF];
    }
    return text;
}

} // namespace platform
