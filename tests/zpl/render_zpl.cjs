// Renders the ZPL job in file argv[2] on labels argv[3] × argv[4] mm at 8 dots a millimetre,
// one PNG a label: argv[5]/label-0.png, label-1.png ... Used by the label tests, which read
// the barcodes back with zbarimg. Exits non-zero when rendering fails.
const fs = require("node:fs");
const path = require("node:path");
const { ready } = require("zpl-renderer-js");

async function main() {
  const [job, w, h, out] = process.argv.slice(2);
  const { api } = await ready;
  const labels = await api.zplToBase64MultipleAsync(fs.readFileSync(job, "latin1"), Number(w), Number(h), 8);
  labels.forEach((png, i) => fs.writeFileSync(path.join(out, `label-${i}.png`), Buffer.from(png, "base64")));
  process.exit(0);
}

main().catch((e) => {
  console.error(String(e));
  process.exit(1);
});
