#!/bin/sh
# Makes the certificates the TLS tests serve, into the folder given:
#   ca.pem                       the test authority the client is told to trust
#   server.pem / server.key      127.0.0.1, 127.0.0.2 and localhost, signed by it
#   wronghost.pem / .key         only wrong.test, signed by it
#   numeric.pem / .key           only 127.0.0.1 and ::1 (not localhost), signed by it
#   untrusted.pem / .key         127.0.0.1 and localhost, signed by an authority nobody trusts
#   expired.pem / .key           127.0.0.1 and localhost, signed by it, valid only in January 2020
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

# Like make_server, but valid only on the dates given (YYYYMMDDHHMMSSZ).
# "openssl x509 -req" cannot set a start date, so the request is signed by
# "openssl ca" with a throw-away database.
make_dated_server() {  # name authority subjectAltName startdate enddate
  openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes \
    -subj "/CN=$1" -keyout "$1.key" -out "$1.csr" 2>/dev/null
  db=$(mktemp -d)
  : > "$db/index.txt"
  printf '[ca]\ndefault_ca=dated\n[dated]\ndatabase=%s/index.txt\nnew_certs_dir=%s\nrand_serial=yes\n' "$db" "$db" > "$db/ca.cnf"
  printf 'default_md=sha256\npolicy=any\nunique_subject=no\n[any]\ncommonName=supplied\n' >> "$db/ca.cnf"
  printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$3" > "$db/ext"
  openssl ca -batch -notext -config "$db/ca.cnf" -cert "$2.pem" -keyfile "$2.key" -in "$1.csr" \
    -startdate "$4" -enddate "$5" -extfile "$db/ext" -out "$1.pem" 2>/dev/null
  rm -rf "$db" "$1.csr"
}

make_authority ca
make_authority stranger
make_server server ca "IP:127.0.0.1,IP:127.0.0.2,IP:::1,DNS:localhost"
make_server wronghost ca "DNS:wrong.test"
make_server numeric ca "IP:127.0.0.1,IP:::1"
make_server untrusted stranger "IP:127.0.0.1,IP:::1,DNS:localhost"
make_dated_server expired ca "IP:127.0.0.1,IP:::1,DNS:localhost" 20200101000000Z 20200131000000Z
