// The page's locale for the program: the browser's language, which the runtime's own table
// (read by the wasm, as by the desktop) gives the conventions of; the browser's Intl
// conventions stand for a language the table lacks.

function intlLocale(lang) {
    const quote = (v) => (/[A-Za-z']/.test(v) ? "'" + v.replace(/'/g, '') + "'" : v);
    const when = new Date(2006, 0, 2, 9, 4, 5);
    const sep = new Intl.NumberFormat(lang).formatToParts(1.5)
        .find((p) => p.type === 'decimal');
    const tf = new Intl.DateTimeFormat(lang, {hour: 'numeric', minute: '2-digit',
                                              second: '2-digit'});
    const h12 = tf.resolvedOptions().hour12;
    const time = tf.formatToParts(when).map((p) => {
        if (p.type === 'hour')
            return (h12 ? 'h' : 'H').repeat(p.value.length);
        return {minute: 'mm', second: 'ss', dayPeriod: 'AP'}[p.type] || quote(p.value);
    }).join('');
    const date = new Intl.DateTimeFormat(lang, {year: 'numeric', month: 'numeric',
                                                day: 'numeric'})
        .formatToParts(when).map((p) => {
            if (p.type === 'year')
                return 'yyyy';
            if (p.type === 'month' || p.type === 'day')
                return (p.type === 'month' ? 'M' : 'd').repeat(p.value.length);
            return quote(p.value);
        }).join('');
    return [sep ? sep.value.charAt(0) : '.', time, date];
}

function localeOf(lang) {
    try {
        return [lang].concat(intlLocale(lang));
    } catch (e) {
        return [lang];
    }
}

// The browser's language, which the wasm looks up in the table first.
export function language() {
    return navigator.language || 'cs';
}

// The language, then its decimal separator, time and date formats, tab-separated: asked for
// only where the table lacks the language (Intl's first use costs some 15 ms).
export function locale() {
    return localeOf(language()).join('\t');
}
