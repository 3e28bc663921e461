# Sourced by the install tests: a scratch folder removed at the end, fail()
# that notes a failure and goes on, and the build's install_manifest.txt put
# back as it was. `cmake --install` and cpack rewrite that list, and a user
# who installed from this build uninstalls by it.
# Needs $build, the build folder.
scratch=$(mktemp -d)
manifest=$build/install_manifest.txt
[ ! -f "$manifest" ] || cp -p "$manifest" "$scratch/manifest"
end_scratch() {
    if [ -f "$scratch/manifest" ]; then
        cp -p "$scratch/manifest" "$manifest"
    else
        rm -f "$manifest"
    fi
    rm -rf "$scratch"
}
trap end_scratch EXIT

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}
