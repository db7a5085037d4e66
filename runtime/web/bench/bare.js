// The benchmark's baseline: the bare page of the same face, one canvas and one button, its
// first frame drawn once the font has loaded, as a program's first frame is. With ?animate a
// 21-pixel disc crosses the canvas every 25 ms, repainting only its old and new squares: the
// least a flying ball can cost in this browser; with ?animate&desync the canvas is
// desynchronized, as the runtime's is, and nothing else on the page changes.
(function () {
    const form = document.getElementById('form');
    form.style.width = '628px';
    form.style.height = '411px';
    const canvas = document.createElement('canvas');
    canvas.width = 628;
    canvas.height = 411;
    form.appendChild(canvas);
    const button = document.createElement('button');
    button.textContent = 'Reset';
    button.style.left = '520px';
    button.style.top = '8px';
    button.style.width = '97px';
    button.style.height = '33px';
    form.appendChild(button);
    document.fonts.load('11px "Formy Sans"').then(() => {
        const ctx = canvas.getContext('2d', {desynchronized: location.search.includes('desync')});
        ctx.fillStyle = '#fff';
        ctx.fillRect(0, 0, canvas.width, canvas.height);
        ctx.fillStyle = '#000';
        ctx.font = '11px "Formy Sans"';
        ctx.fillText('Form1', 8, 20);
        if (!location.search.includes('animate'))
            return;
        let x = 100, y = 100, dx = 10, dy = 7;
        setInterval(() => {
            ctx.fillStyle = '#fff';
            ctx.fillRect(x, y, 21, 21);
            if (x + dx < 0 || x + dx + 21 > canvas.width) dx = -dx;
            if (y + dy < 0 || y + dy + 21 > canvas.height) dy = -dy;
            x += dx;
            y += dy;
            ctx.fillStyle = '#008000';
            ctx.beginPath();
            ctx.arc(x + 10.5, y + 10.5, 10, 0, 2 * Math.PI);
            ctx.fill();
        }, 25);
    });
})();
