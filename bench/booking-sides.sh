# Shared by booking-server-cpu and booking-server-instructions: the two
# sides' databases and the documents they book.
# shellcheck shell=bash

# booking_side TREE DATABASE USER PASSWORD: DATABASE made anew by TREE's
# scripts/install-schema with 200 customers and 2,000 items, and USER made
# its program account by TREE's scripts/program-account, on the server of
# PENNAR_DB_SOCKET; the administrator's statements go through the caller's
# client command in the array admin.
# shellcheck disable=SC2154 # admin is the caller's
booking_side() {
  local tree=$1 db=$2 user=$3 password=$4
  "${admin[@]}" -e "DROP DATABASE IF EXISTS $db"
  "$tree/scripts/install-schema" "$db" >/dev/null
  "${admin[@]}" "$db" -e "INSERT INTO ugyfel (ugyfel_nev, szla_varos, adoszam, fiztip)
    SELECT CONCAT('Vevő ', seq), 'Budapest', CONCAT(10000000 + seq, '-2-41'), 2 FROM seq_1_to_200;
    INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto)
    SELECT CONCAT('C', LPAD(seq, 6, '0')), CONCAT('Termék ', seq), 1, 27, 100 + MOD(seq, 900)
    FROM seq_1_to_2000;"
  PENNAR_PROGRAM_PASSWORD=$password "$tree/scripts/program-account" "$db" "$user" >/dev/null
}

# booking_lines: the statement that puts a draft's 10 lines (items C000001
# to C000010, quantities 1 to 10) into @sorok.
booking_lines() {
  local json='' i
  for i in $(seq 1 10); do
    json+="${json:+,}[\"C$(printf '%06d' "$i")\",\"Termék $i\",\"\",\"$i\",\"$((90 + 10 * i))\",\"1\",\"\",null,\"\",null,\"N\",\"0\",\"\",null]"
  done
  echo "SET @sorok = '[$json]';"
}

# booking_drafts FIRST LAST [STATEMENT]: one draft of @sorok's lines made
# by szla_uj_zar for each number from FIRST to LAST, each followed by
# STATEMENT (the new key is in @k).
booking_drafts() {
  local i
  for i in $(seq "$1" "$2"); do
    echo "CALL szla_uj_zar($((1 + i % 200)), 'S', 'N', 'N', 'bench', 0, @sorok, 'N', @k);${3:-}"
  done
}
