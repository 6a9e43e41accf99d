#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Puts the web page together as one self-contained HTML file, with the two small files
beside it that let a browser install it when it is served over http(s).

The template gets the style sheet and the page script inline (allowed by their hashes in
the Content-Security-Policy), the worker's source in a script element that is never run
as such (the worker script linked with the npm package's modules into one module script:
the package, the WebAssembly module's loader and the module itself in base64),
the drawings as inline SVG, and the dialog's own texts, read from its template so that
the page and the desktop program say the same. Beside it go the web app manifest, with
the icon inline, and the service worker that keeps these files for offline use.
"""

import argparse
import base64
import hashlib
import itertools
import json
import pathlib
import re
import sys
import urllib.parse

TAGLINE = ("Verbalix rewrites your English text in a mock-biblical old-fashioned style or a "
           "politically correct modern one, here in your browser: nothing leaves this computer.")
# The files beside the page that let a browser install it; the page script names two.
MANIFEST_NAME = "manifest.webmanifest"
SERVICE_WORKER_NAME = "service-worker.js"


def read(path):
    return pathlib.Path(path).read_text(encoding="utf-8")


def dialog_texts(header, version_header):
    """The caption and the two convert buttons' labels of dialog 100, and the version text
    that the dialog shows, from the generated version header."""
    def find(pattern, what):
        match = re.search(pattern, header, re.S)
        if not match:
            sys.exit(f"assemble_page: no {what} in the dialog template")
        return match.group(1)

    texts = {
        "CAPTION": find(r'kDialog100\{\s*100,\s*"([^"]+)"', "caption"),
        "LABEL_OLD": find(r'kOldFashionedLabel\s*=\s*"([^"]+)"', "old-fashioned label"),
        "LABEL_MODERN": find(r'kModernLabel\s*=\s*"([^"]+)"', "modern label"),
    }
    version = re.search(r'kVersionLabel\s*=\s*"([^"]+)"', version_header)
    if not version or "kVersionLabel" not in header:
        sys.exit("assemble_page: no version text in the version header or the dialog")
    texts["VERSION"] = version.group(1)
    return texts


def inline_svg(text, attributes):
    """An SVG file as an element of the page: no XML declaration, no comments."""
    text = re.sub(r"<\?xml[^>]*\?>", "", text)
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
    text = re.sub(r"\s*\n\s*", "\n", text).strip()
    return text.replace("<svg ", f"<svg {attributes} ", 1) if attributes else text


def svg_data_uri(text):
    return "data:image/svg+xml," + urllib.parse.quote(inline_svg(text, ""), safe=" =:/'\"")


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode() + "'"


def escape_attribute(text):
    return text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")


IMPORT = re.compile(r"^import\s+(?:(\w+)|\{([^}]*)\})\s+from\s+'([^']+)';[ \t]*$", re.M)
EXPORT_DECLARATION = re.compile(r"^export\s+((?:async\s+)?(?:function\*?|class|const|let|var)\s+(\w+))", re.M)
EXPORT_DEFAULT = re.compile(r"^export\s+default\s+(\w+);[ \t]*$", re.M)


def link_modules(entry, modules, strings):
    """The entry module and the ES modules it imports, by specifier, as one classic script:
    a worker made from a blob: URL has no folder to resolve imports in, and a page opened
    from disk cannot start a module worker at all. Each module runs in a function of its
    own, in import order, strict as modules are, and returns its exports. import.meta.url
    becomes self.location.href, which in a worker's one script is the same address.
    strings are modules whose one export is their default, a string. Only the plain forms
    that these modules use are understood; any other import or export stops the build."""
    linked = {}  # specifier -> variable that holds the module's exports
    parts = []
    variables = (f"vxModule{n}" for n in itertools.count())

    def link(text, name):
        imports = []
        for default, named, specifier in IMPORT.findall(text):
            if specifier not in linked:
                if specifier in strings:
                    linked[specifier] = next(variables)
                    value = json.dumps(strings[specifier])
                    parts.append(f"const {linked[specifier]} = {{ default: {value} }};")
                elif specifier in modules:
                    linked[specifier] = None  # being linked: an import back to it is a cycle
                    linked[specifier] = link(modules[specifier], specifier)
                else:
                    sys.exit(f"assemble_page: {name} imports {specifier!r}, which is not given")
            if linked[specifier] is None:
                sys.exit(f"assemble_page: {name} and {specifier!r} import each other")
            bound = f"default: {default}" if default else re.sub(r"\s+as\s+", ": ", named.strip())
            imports.append(f"const {{ {bound} }} = {linked[specifier]};")
        body = IMPORT.sub("", text)
        exports = EXPORT_DECLARATION.findall(body)
        body = EXPORT_DECLARATION.sub(r"\1", body)
        defaults = EXPORT_DEFAULT.findall(body)
        body = EXPORT_DEFAULT.sub("", body).replace("import.meta.url", "self.location.href")
        for leftover in (r"^\s*(import|export)\b", r"[;}]\s*(import|export)\s", r"\bimport\s*[(.]"):
            if re.search(leftover, body, re.M):
                sys.exit(f"assemble_page: {name} has an import or export that cannot be linked")
        names = [f"{exported}: {exported}" for _, exported in exports]
        names += [f"default: {value}" for value in defaults]
        variable = next(variables)
        parts.append("\n".join([f"const {variable} = (() => {{", *imports, body,
                                f"return {{ {', '.join(names)} }};", "})();"]))
        return variable

    link(entry, "the worker")
    return "\n".join(["'use strict';", *parts])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for name in ("template", "style", "script", "worker", "wasm-module", "service-worker",
                 "dialog", "version-header", "icon", "picture", "face-old", "face-modern",
                 "output"):
        parser.add_argument("--" + name, required=True)
    # SPECIFIER=FILE: what the worker's and the modules' imports name.
    parser.add_argument("--module", action="append", default=[])
    args = parser.parse_args()

    modules = {}
    for given in args.module:
        specifier, _, path = given.partition("=")
        modules[specifier] = read(path)
    specifier, _, path = args.wasm_module.partition("=")
    wasm = base64.b64encode(pathlib.Path(path).read_bytes()).decode()
    worker = link_modules(read(args.worker), modules, {specifier: wasm})
    # Inside a script element these would end it early or change how it is parsed.
    for marker in ("</script", "<!--"):
        if marker in worker.lower():
            sys.exit(f"assemble_page: the worker's source holds {marker!r}")

    style = read(args.style)
    script = (read(args.script).replace("@MANIFEST_NAME@", MANIFEST_NAME)
              .replace("@SERVICE_WORKER_NAME@", SERVICE_WORKER_NAME))
    if "</script" in script.lower() or "</style" in style.lower():
        sys.exit("assemble_page: the page script or style sheet ends its element early")
    texts = dialog_texts(read(args.dialog), read(args.version_header))
    policy = "; ".join([
        "default-src 'none'",
        f"script-src {csp_hash(script)} 'wasm-unsafe-eval'",
        f"style-src {csp_hash(style)}",
        # The manifest and the service worker are files of the page's own folder.
        "img-src data:",
        "manifest-src 'self'",
        "worker-src blob: 'self'",
        "base-uri 'none'",
        "form-action 'none'",
    ])
    values = {
        "CSP": policy,
        "STYLE": style,
        "SCRIPT": script,
        "WORKER": worker,
        "TAGLINE": escape_attribute(TAGLINE),
        "ICON_URI": escape_attribute(svg_data_uri(read(args.icon))),
        "PICTURE": inline_svg(read(args.picture), 'role="img" aria-label="A face in profile, '
                              'its mouth covered by a waving flag"'),
        "FACE_OLD": inline_svg(read(args.face_old), 'aria-hidden="true" focusable="false"'),
        "FACE_MODERN": inline_svg(read(args.face_modern), 'aria-hidden="true" focusable="false"'),
        **{key: escape_attribute(value) for key, value in texts.items()},
    }

    def substitute(match):
        key = match.group(1)
        if key not in values:
            sys.exit(f"assemble_page: the template asks for an unknown @{key}@")
        return values[key]

    page = re.sub(r"@([A-Z_]+)@", substitute, read(args.template))
    folder = pathlib.Path(args.output).parent
    folder.mkdir(parents=True, exist_ok=True)
    pathlib.Path(args.output).write_text(page, encoding="utf-8")
    write_install_files(folder, pathlib.Path(args.output).name, texts["CAPTION"], page,
                        svg_data_uri(read(args.icon)), read(args.service_worker))


def write_install_files(folder, page_name, caption, page, icon_uri, service_worker):
    manifest = {
        "name": caption,
        "short_name": caption.split()[0],
        "description": TAGLINE,
        "start_url": page_name,
        "scope": "./",
        "display": "standalone",
        "background_color": "#f5f3ee",
        "theme_color": "#1d5ca6",
        "icons": [{"src": icon_uri, "sizes": "any", "type": "image/svg+xml", "purpose": "any"}],
    }
    manifest_text = json.dumps(manifest, indent=2) + "\n"
    (folder / MANIFEST_NAME).write_text(manifest_text, encoding="utf-8")
    build = hashlib.sha256((page + manifest_text).encode("utf-8")).hexdigest()[:16]
    files = ", ".join(f"'{name}'" for name in (page_name, MANIFEST_NAME))
    worker = service_worker.replace("@BUILD@", build).replace("@FILES@", files)
    (folder / SERVICE_WORKER_NAME).write_text(worker, encoding="utf-8")


if __name__ == "__main__":
    main()
