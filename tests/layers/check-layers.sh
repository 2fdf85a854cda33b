#!/usr/bin/env bash
# Fails on an #include that reaches up the layers of src/:
#
#   src/platform     includes nothing of the program above it
#   src/report       the report engine's core: of src/platform only the
#                    display formats (Format.h), and not its widgets library
#   src/report/widgets  the preview and the designer: the core and src/platform
#   src/app          includes src/platform and src/report only
#   subsystems       (security, refdata, tools, ...) include platform, report,
#                    app and each other, but never src/workspace, which only
#                    the program (src/main) puts together
#
# The compiler keeps the layers too (each library sees only its own headers and
# those of the libraries it links, see src/CMakeLists.txt); this check is the
# quick one, names the rule, and catches what the compiler cannot: an include
# by a relative path ("../app/TdmData.h").
#
# Every offending line is printed as file:line with the rule it breaks.
# Quoted includes are resolved as the compiler does (beside the file, then
# from src/), so "../app/X.h" is caught too; a Designer form's custom-widget
# <header> counts as an include of the form's folder.
#
#   check-layers.sh [SRC_DIR]     check a tree (default: the project's src/)
#   check-layers.sh --self-test   check that the rules catch what they should
set -u
shopt -s nullglob

# Helpers set REPLY rather than print: a subshell per include makes the check
# take minutes on a busy machine.

top_of() # the folder directly under src/ that holds a path relative to src/
{
    case $1 in
    */*) REPLY=${1%%/*} ;;
    *) REPLY= ;;
    esac
}

layer_of() # the layer of a path relative to src/: its top folder, or report/widgets
{
    case $1 in
    report/widgets/*) REPLY=report/widgets ;;
    *) top_of "$1" ;;
    esac
}

normalize() # a path relative to src/ without "." and ".." steps
{
    local part
    local -a parts out=()
    IFS=/ read -ra parts <<<"$1"
    for part in "${parts[@]}"; do
        case $part in
        '' | .) ;;
        ..)
            if ((${#out[@]} > 0)) && [[ ${out[-1]} != .. ]]; then
                unset 'out[-1]'
            else
                out+=(..)
            fi
            ;;
        *) out+=("$part") ;;
        esac
    done
    local IFS=/
    REPLY="${out[*]}"
}

# The rule an include from layer $1 of path $2 (relative to src/) breaks;
# empty when allowed.
broken_rule()
{
    local from=$1 target=$2 to
    layer_of "$target"
    to=$REPLY
    REPLY=
    [[ -z $to || $from == "$to" ]] && return
    case $from in
    platform)
        REPLY="src/platform must not include src/report, src/app or any subsystem (here src/$to)" ;;
    report)
        if [[ $to == report/widgets || ( $to == platform && $target != platform/Format.h ) ]]; then
            REPLY="the report core uses no widgets: of src/platform only Format.h, and not src/report/widgets (here src/$target)"
        elif [[ $to != platform ]]; then
            REPLY="src/report must not include src/app or any subsystem (here src/$to)"
        fi
        ;;
    report/widgets)
        [[ $to == platform || $to == report ]] || REPLY="src/report must not include src/app or any subsystem (here src/$to)" ;;
    app)
        [[ $to == platform || $to == report || $to == report/widgets ]] || REPLY="src/app must not include a subsystem (here src/$to)" ;;
    main)
        ;;
    *)
        [[ $to == workspace || $to == main ]] \
            && REPLY="subsystems must not include src/$to: only the program (src/main) includes src/workspace" ;;
    esac
}

# The path relative to src/ that an include names, or empty when it is not
# one of ours (Qt, the standard library, generated ui_ headers).
# $1 source file relative to src/, $2 the included name, $3 quote or angle.
resolve()
{
    local file=$1 name=$2 kind=$3 dir=.
    [[ $file == */* ]] && dir=${file%/*}
    REPLY=
    if [[ $kind == quote && ( -e $src/$dir/$name || $name == ../* || $name == ./* ) ]]; then
        normalize "$dir/$name"
        return
    fi
    # from the include path, which is src/ itself
    top_of "$name"
    if [[ -n $REPLY && -d $src/$REPLY ]]; then
        normalize "$name"
    else
        REPLY=
    fi
}

check_tree()
{
    src=$(cd "$1" && pwd) || return 2
    local violations=0 file line text name kind target from rule
    local quoted='include[[:space:]]*"([^"]+)"' angled='include[[:space:]]*<([^>]+)>'
    while IFS= read -r -d '' path; do
        file=${path#"$src"/}
        layer_of "$file"
        from=$REPLY
        [[ -z $from ]] && continue
        while IFS= read -r hit; do
            line=${hit%%:*}
            text=${hit#*:}
            if [[ $file == *.ui ]]; then
                name=${text#*<header>}
                name=${name%%</header>*}
                kind=angle
            elif [[ $text =~ $quoted ]]; then
                name=${BASH_REMATCH[1]}
                kind=quote
            elif [[ $text =~ $angled ]]; then
                name=${BASH_REMATCH[1]}
                kind=angle
            else
                continue
            fi
            resolve "$file" "$name" "$kind"
            target=$REPLY
            [[ $target == ../* ]] && continue
            broken_rule "$from" "$target"
            rule=$REPLY
            if [[ -n $rule ]]; then
                echo "src/$file:$line: $name: $rule"
                violations=$((violations + 1))
            fi
        done < <(
            if [[ $file == *.ui ]]; then
                grep -noE '<header>[^<]+</header>' "$path"
            else
                grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$path"
            fi
        )
    done < <(find "$src" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.ui' \) -print0 | sort -z)
    if ((violations > 0)); then
        echo "$violations include(s) reach up the layers"
        return 1
    fi
    echo "includes keep to the layers"
    return 0
}

self_test()
{
    local tmp out status expected
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' RETURN
    mkdir -p "$tmp"/src/{platform,report/widgets,app,security,refdata,workspace,main,tools/main}
    touch "$tmp"/src/platform/Config.h "$tmp"/src/platform/Format.h "$tmp"/src/app/TdmData.h \
        "$tmp"/src/security/Permissions.h "$tmp"/src/refdata/CategoryTree.h "$tmp"/src/workspace/TFrmMain.h \
        "$tmp"/src/report/ReportEngine.h "$tmp"/src/report/ReportExport.h "$tmp"/src/report/widgets/ReportPreview.h
    cat >"$tmp"/src/platform/Config.cpp <<'EOF'
#include "Config.h"
#include <QString>
#include "app/TdmData.h"
// #include "workspace/TFrmMain.h"
  #  include <security/Permissions.h>
EOF
    cat >"$tmp"/src/platform/Other.h <<'EOF'
#pragma once
#include "../refdata/CategoryTree.h"
EOF
    cat >"$tmp"/src/platform/Grid.cpp <<'EOF'
#include "report/ReportEngine.h"
EOF
    cat >"$tmp"/src/report/ReportEngine.cpp <<'EOF'
#include "ReportEngine.h"
#include "platform/Format.h"
#include "report/ReportExport.h"
#include "platform/Config.h"
#include "widgets/ReportPreview.h"
#include "app/TdmData.h"
EOF
    cat >"$tmp"/src/report/widgets/ReportPreview.cpp <<'EOF'
#include "ReportPreview.h"
#include "../ReportExport.h"
#include "report/ReportEngine.h"
#include "platform/Config.h"
#include "security/Permissions.h"
EOF
    cat >"$tmp"/src/app/TdmData.cpp <<'EOF'
#include "TdmData.h"
#include "platform/Config.h"
#include "refdata/CategoryTree.h"
#include "ui_TdmData.h"
#include "report/widgets/ReportPreview.h"
#include "report/ReportEngine.h"
EOF
    cat >"$tmp"/src/refdata/CategoryTree.cpp <<'EOF'
#include "CategoryTree.h"
#include "app/TdmData.h"
#include "security/Permissions.h"
#include "workspace/TFrmMain.h"
EOF
    cat >"$tmp"/src/security/Form.ui <<'EOF'
<ui><customwidgets><customwidget><header>platform/Config.h</header></customwidget><customwidget><header>workspace/TFrmMain.h</header></customwidget></customwidgets></ui>
EOF
    cat >"$tmp"/src/workspace/TFrmMain.cpp <<'EOF'
#include "TFrmMain.h"
#include "security/Permissions.h"
#include "refdata/CategoryTree.h"
EOF
    cat >"$tmp"/src/main/main.cpp <<'EOF'
#include "workspace/TFrmMain.h"
EOF
    cat >"$tmp"/src/tools/main/Tool.cpp <<'EOF'
#include "app/TdmData.h"
#include "../../workspace/TFrmMain.h"
EOF
    out=$(check_tree "$tmp/src")
    status=$?
    expected='src/app/TdmData.cpp:3
src/platform/Config.cpp:3
src/platform/Config.cpp:5
src/platform/Grid.cpp:1
src/platform/Other.h:2
src/refdata/CategoryTree.cpp:4
src/report/ReportEngine.cpp:4
src/report/ReportEngine.cpp:5
src/report/ReportEngine.cpp:6
src/report/widgets/ReportPreview.cpp:5
src/security/Form.ui:1
src/tools/main/Tool.cpp:2'
    local found
    found=$(grep -oE '^src/[^:]+:[0-9]+' <<<"$out" | sort)
    if [[ $status -ne 1 || $found != "$expected" ]]; then
        echo "self-test failed: exit $status, output:"
        echo "$out"
        echo "expected the offending lines:"
        echo "$expected"
        return 1
    fi
    # every rule names itself
    grep -q 'src/platform/Config.cpp:3: app/TdmData.h: src/platform must not include' <<<"$out" || { echo "$out"; return 1; }
    grep -q 'src/app/TdmData.cpp:3: .*src/app must not include a subsystem' <<<"$out" || { echo "$out"; return 1; }
    grep -q 'src/refdata/CategoryTree.cpp:4: .*only the program (src/main) includes src/workspace' <<<"$out" || { echo "$out"; return 1; }
    grep -q 'src/report/ReportEngine.cpp:5: .*the report core uses no widgets' <<<"$out" || { echo "$out"; return 1; }
    grep -q 'src/report/widgets/ReportPreview.cpp:5: .*src/report must not include src/app or any subsystem' <<<"$out" || { echo "$out"; return 1; }
    # and a tree without them passes
    rm "$tmp"/src/platform/Other.h "$tmp"/src/platform/Grid.cpp "$tmp"/src/security/Form.ui "$tmp"/src/tools/main/Tool.cpp
    sed -i '/Config.h\|widgets\|app\//d' "$tmp"/src/report/ReportEngine.cpp
    sed -i '/security/d' "$tmp"/src/report/widgets/ReportPreview.cpp
    sed -i '/app\/TdmData.h\|Permissions.h/d' "$tmp"/src/platform/Config.cpp
    sed -i '/refdata/d' "$tmp"/src/app/TdmData.cpp
    sed -i '/workspace/d' "$tmp"/src/refdata/CategoryTree.cpp
    out=$(check_tree "$tmp/src") || { echo "self-test failed: a clean tree was refused:"; echo "$out"; return 1; }
    echo "self-test passed"
}

if [[ ${1:-} == --self-test ]]; then
    self_test
else
    check_tree "${1:-$(dirname "$0")/../../src}"
fi
