// The benchmark's baseline: the bare page of the same face, one canvas and one button, its
// first frame drawn once the font has loaded, as a program's first frame is.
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
    document.fonts.load('11px "Liberation Sans"').then(() => {
        const ctx = canvas.getContext('2d');
        ctx.fillStyle = '#fff';
        ctx.fillRect(0, 0, canvas.width, canvas.height);
        ctx.fillStyle = '#000';
        ctx.font = '11px "Liberation Sans"';
        ctx.fillText('Form1', 8, 20);
    });
})();
