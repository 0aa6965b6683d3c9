// TLS is verified: an https server on 127.0.0.1 whose certificate nobody signed is refused,
// and nothing of its answer reaches the completion.

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <optional>
#include <string>
#include <thread>

#include <httplib.h>

#include "platform/core/log.h"
#include "platform/net/http_client.h"

namespace {

namespace net = platform::net;

// A fresh self-signed certificate for 127.0.0.1.
struct SelfSigned {
    // Owns both OpenSSL objects and frees them in its destructor.
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    SelfSigned() {
        key = EVP_RSA_gen(2048);
        cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from a minute ago until an hour from now, so the dates give no reason for a
        // refusal.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        // The first -1 lets OpenSSL measure the string; the last two arguments append the entry as
        // a new one.
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name, which makes the certificate its own issuer.
        X509_set_issuer_name(cert, name);
        // Signing comes last because the signature covers the fields set above.
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

TEST(HttpTlsTest, AServerWithAnUnsignedCertificateIsRefused) {
    platform::log::setStderrEnabled(false);
    // Declared before the server that uses it, so it is destroyed after it.
    SelfSigned identity;
    ASSERT_TRUE(identity.key && identity.cert);
    httplib::SSLServer server(identity.cert, identity.key);
    ASSERT_TRUE(server.is_valid());
    server.Get("/descriptor.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"Version\": 99}", "application/json");
    });
    // Binding before the thread starts makes the port known here, in time for the address.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    net::HttpClient client;
    std::optional<net::HttpResult> result;
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/descriptor.json";
    client.get(url, [&](net::HttpResult& r) { result = std::move(r); });
    for (int k = 0; k < 2000 && !result; ++k) {
        client.poll();
        if (!result) client.waitForActivity(10);
    }
    // The server is stopped and its thread joined before the assertions on the result: a failed
    // ASSERT leaves the function, and destroying a thread that is still joinable ends the whole
    // program.
    server.stop();
    serving.join();
    platform::log::setStderrEnabled(true);

    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok());
    EXPECT_TRUE(result->body.empty());
    // The error has to give the certificate as the reason, so a mere failure to connect does not
    // pass.
    EXPECT_NE(result->error.find("certificate"), std::string::npos) << result->error;
    EXPECT_NE(result->error.find(url), std::string::npos) << result->error;
}

}  // namespace
