#!/bin/sh
# Makes the certificates the TLS tests serve, into the folder given:
#   ca.pem                       the test authority the client is told to trust
#   server.pem / server.key      127.0.0.1 and localhost, signed by it
#   wronghost.pem / .key         only wrong.test, signed by it
#   untrusted.pem / .key         127.0.0.1 and localhost, signed by an authority nobody trusts
# Made fresh at build time so no key sits in the repository.
set -eu
out=$1
mkdir -p "$out"
cd "$out"

make_authority() {  # name
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 3650 \
    -subj "/CN=Drovane test authority $1" -keyout "$1.key" -out "$1.pem" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign 2>/dev/null
}

make_server() {  # name authority subjectAltName
  openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes \
    -subj "/CN=$1" -keyout "$1.key" -out "$1.csr" 2>/dev/null
  printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$3" > "$1.ext"
  openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -CAcreateserial -days 3650 \
    -extfile "$1.ext" -out "$1.pem" 2>/dev/null
  rm -f "$1.csr" "$1.ext"
}

make_authority ca
make_authority stranger
make_server server ca "IP:127.0.0.1,IP:::1,DNS:localhost"
make_server wronghost ca "DNS:wrong.test"
make_server untrusted stranger "IP:127.0.0.1,IP:::1,DNS:localhost"
