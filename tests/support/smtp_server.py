"""A small SMTP server for the tests, on aiosmtpd.

Stores every message it accepts as a file of <mailbox>/new. Options:
  --mode plain | starttls | tls   tls wraps the socket from the first byte
  --cert FILE --key FILE          the certificate for starttls and tls
  --login NAME                    AUTH required; the password comes in the
                                  environment variable SMTP_TEST_PASSWORD
  --refuse ADDRESS                RCPT TO this address is refused
"""
import argparse
import os
import ssl
import threading
import uuid

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Mailbox:
    def __init__(self, folder, refused):
        self.folder = os.path.join(folder, "new")
        os.makedirs(self.folder, exist_ok=True)
        self.refused = refused

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address == self.refused:
            return "550 5.1.1 Recipient address rejected"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        name = os.path.join(self.folder, uuid.uuid4().hex)
        with open(name + ".tmp", "wb") as out:
            out.write(envelope.original_content)
        os.rename(name + ".tmp", name)
        return "250 Message accepted"


def authenticator(login, password):
    def check(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == login and auth_data.password == password)
        return AuthResult(success=ok, handled=False)
    return check


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--mailbox", required=True)
    parser.add_argument("--mode", default="plain", choices=["plain", "starttls", "tls"])
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--login")
    parser.add_argument("--refuse")
    args = parser.parse_args()

    options = {}
    if args.mode != "plain":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
        options["ssl_context" if args.mode == "tls" else "tls_context"] = context
        if args.mode == "starttls":
            options["require_starttls"] = True
    if args.login:
        password = os.environ["SMTP_TEST_PASSWORD"].encode()
        options["authenticator"] = authenticator(args.login.encode(), password)
        options["auth_required"] = True
        # TLS from the first byte is not seen as TLS by aiosmtpd: it would hide AUTH.
        options["auth_require_tls"] = args.mode == "starttls"

    controller = Controller(Mailbox(args.mailbox, args.refuse), hostname="127.0.0.1", port=args.port,
                            server_hostname="localhost", **options)
    controller.start()
    try:
        threading.Event().wait()
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
