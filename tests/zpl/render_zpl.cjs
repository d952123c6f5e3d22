// Renders a ZPL job (one or more ^XA ... ^XZ labels) to PNG files, one per label.
// Usage: node render_zpl.cjs JOB.zpl WIDTH_MM HEIGHT_MM OUT_PREFIX
// Writes OUT_PREFIX0.png, OUT_PREFIX1.png ... and prints their count.
const fs = require("node:fs");
const { ready } = require("zpl-renderer-js");

async function main() {
    const [job, widthMm, heightMm, prefix] = process.argv.slice(2);
    const { api } = await ready;
    const labels = await api.zplToBase64MultipleAsync(fs.readFileSync(job, "latin1"), Number(widthMm),
                                                      Number(heightMm), 8);
    labels.forEach((png, i) => fs.writeFileSync(`${prefix}${i}.png`, Buffer.from(png, "base64")));
    console.log(labels.length);
    process.exit(0);
}

main().catch((e) => {
    console.error(e && e.message ? e.message : e);
    process.exit(1);
});
