# Sourced by the scripts that build a library from Debian's source package of the version installed: fetch
# unpacks it under $SRC through apt-get source, with a source list made from this machine's own apt sources
# (each deb line read as deb-src) and kept under $APT, so no other host is named and the system's apt state is
# left alone.

# The source package and version behind a native development package.
source_of() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }

# apt-get with the private source list and state.
apt_src() {
    apt-get -q -o Dir::Etc::SourceList="$APT/sources.list" -o Dir::Etc::SourceParts="$APT/sources.list.d" \
        -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" -o Debug::NoLocking=1 "$@"
}

fetch() {  # fetch PACKAGE=VERSION: unpacked into $SRC, its folder printed
    name=${1%%=*}
    found=$(ls -d "$SRC/$name"-*/ 2>/dev/null | head -n 1)
    if [ -z "$found" ]; then
        if [ ! -d "$APT/lists" ]; then
            mkdir -p "$APT/sources.list.d" "$APT/lists/partial" "$APT/cache/archives/partial"
            : >"$APT/sources.list"
            [ -f /etc/apt/sources.list ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list \
                >"$APT/sources.list"
            for f in /etc/apt/sources.list.d/*.list; do
                [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$APT/sources.list.d/$(basename "$f")"
            done
            for f in /etc/apt/sources.list.d/*.sources; do
                [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$APT/sources.list.d/$(basename "$f")"
            done
            apt_src update >&2 || echo "$(basename "$0"): some source lists could not be read; going on" >&2
        fi
        mkdir -p "$SRC"
        # The installed version, else (no longer served: a newer security update came) the newest served.
        if ! (cd "$SRC" && apt_src source --only-source "$1" >&2); then
            echo "$(basename "$0"): $1 is not served any more; taking the newest $name" >&2
            (cd "$SRC" && apt_src source --only-source "$name" >&2)
        fi
        found=$(ls -d "$SRC/$name"-*/ | head -n 1)
    fi
    echo "${found%/}"
}

