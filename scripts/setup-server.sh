#!/usr/bin/env bash
# Prépare un ordinateur Debian 12 comme serveur du log partagé de la station
# (PostgreSQL 15) : la base, son utilisateur et la ligne qui laisse entrer
# les ordinateurs du réseau de la station. Le schéma, lui, est créé par le
# logiciel à sa première connexion.
#
#   sudo scripts/setup-server.sh --reseau 192.168.1.0/24 [--base zvk] [--utilisateur zvk] [--port 5432]
#
# Le mot de passe est demandé (ou lu dans ZVK_MOT_DE_PASSE) ; il n'est ni
# affiché ni écrit ailleurs que dans PostgreSQL.
set -euo pipefail

network=""
database="zvk"
user="zvk"
port="5432"
version="15"

usage() {
    sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
        --reseau) network="${2:-}"; shift 2 ;;
        --base) database="${2:-}"; shift 2 ;;
        --utilisateur) user="${2:-}"; shift 2 ;;
        --port) port="${2:-}"; shift 2 ;;
        -h|--help) usage ;;
        *) echo "Option inconnue : $1" >&2; usage ;;
    esac
done

[ -n "$network" ] || { echo "Indiquez le réseau de la station, par exemple --reseau 192.168.1.0/24" >&2; exit 2; }
# Names go into SQL and into pg_hba.conf: letters, digits and _ only.
for name in "$database" "$user"; do
    [[ "$name" =~ ^[a-z_][a-z0-9_]{0,30}$ ]] || { echo "Nom invalide : $name (minuscules, chiffres, _)" >&2; exit 2; }
done
[[ "$network" =~ ^[0-9a-fA-F:.]+/[0-9]{1,3}$ ]] || { echo "Réseau invalide : $network (ex. 192.168.1.0/24)" >&2; exit 2; }
[[ "$port" =~ ^[0-9]{2,5}$ ]] || { echo "Port invalide : $port" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "À lancer en root (sudo)." >&2; exit 1; }

password="${ZVK_MOT_DE_PASSE:-}"
if [ -z "$password" ]; then
    read -r -s -p "Mot de passe des postes pour la base $database : " password
    echo
    read -r -s -p "Le même, une seconde fois : " again
    echo
    [ "$password" = "$again" ] || { echo "Les deux mots de passe diffèrent." >&2; exit 1; }
fi
[ -n "$password" ] || { echo "Un mot de passe est nécessaire." >&2; exit 1; }

export DEBIAN_FRONTEND=noninteractive
dpkg-query -W -f='${Status}' "postgresql-$version" 2>/dev/null | grep -q 'install ok installed' \
    || { apt-get update -q && apt-get install -y -q --no-install-recommends "postgresql-$version"; }

conf="/etc/postgresql/$version/main"
[ -d "$conf" ] || pg_createcluster "$version" main
pg_ctlcluster "$version" main start 2>/dev/null || true

as_postgres() { runuser -u postgres -- "$@"; }

# The role and its password: given through psql's variables, never on a
# command line that `ps` would show.
as_postgres psql -q -v ON_ERROR_STOP=1 -v user="$user" -v pw="$password" -d postgres <<'SQL'
SELECT format('CREATE ROLE %I LOGIN', :'user') WHERE NOT EXISTS (SELECT FROM pg_roles WHERE rolname = :'user')
\gexec
SELECT format('ALTER ROLE %I LOGIN PASSWORD %L', :'user', :'pw')
\gexec
SQL
as_postgres psql -q -v ON_ERROR_STOP=1 -v db="$database" -v user="$user" -d postgres <<'SQL'
SELECT format('CREATE DATABASE %I OWNER %I', :'db', :'user') WHERE NOT EXISTS (SELECT FROM pg_database WHERE datname = :'db')
\gexec
SQL

# Listen on the network, on the chosen port.
as_postgres psql -q -v ON_ERROR_STOP=1 -v port="$port" -d postgres <<'SQL'
ALTER SYSTEM SET listen_addresses = '*';
SELECT format('ALTER SYSTEM SET port = %s', :'port')
\gexec
SQL

# The station's network, and only it, may reach this base with a password.
hba="$conf/pg_hba.conf"
line="host    $database    $user    $network    scram-sha-256"
grep -qxF "$line" "$hba" || printf '# Kalmorinde ZVK-HF : les postes de la station\n%s\n' "$line" >> "$hba"

pg_ctlcluster "$version" main restart

address=$(hostname -I 2>/dev/null | awk '{print $1}')
cat <<EOT

Serveur prêt. Sur chaque ordinateur de la station, dans la fenêtre « Réseau »
(menu Interfaces) ou dans la section [RESEAU] de KALMORINDE_ZVK.ini :

  Serveur=postgresql://$user@${address:-ADRESSE_DE_CE_PC}:$port/$database
  Poste=RUN   (un nom différent par ordinateur : RUN, MULT, ...)

Le mot de passe se tape dans la fenêtre « Réseau ». Pensez au pare-feu : le
port $port doit être ouvert pour $network.
EOT
