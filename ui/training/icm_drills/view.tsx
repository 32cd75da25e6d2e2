// The ICM and EV drills page: five drills behind one row of toggles.
import { useEffect } from 'preact/hooks';
import { t } from '../../app/i18n';
import { money, oneDecimal, pct, pct1, signedIfNonZero, whole } from '../../app/format';
import { RangeGrid } from '../../shared/range_grid/range_grid';
import { weightFreqs } from '../../shared/range_grid/grid_model';
import { CardFace } from '../../tournament/card_view';
import { typingTarget } from '../drill_table/model';
import type { CallSpot, Hand, Step } from './api';
import { runDone, type Current, type DrillId, type IcmCtrl, type StepRun } from './ctrl';
import './icm_drills.css';

const DRILLS: { id: DrillId; label: [string, string] }[] = [
  { id: 'ev', label: ['EV pas à pas', 'EV step by step'] },
  { id: 'icm', label: ['Payer un tapis (ICM)', 'Calling a shove (ICM)'] },
  { id: 'bubble', label: ['Pression de bulle', 'Bubble pressure'] },
  { id: 'deal', label: ['Deals', 'Deals'] },
  { id: 'mine', label: ['Mes mains : prime de risque', 'My hands: risk premium'] },
];

const bb = (x: number) => `${oneDecimal(x)} BB`;
const pts = (share: number) => signedIfNonZero(share * 100, 1);

function HandCards({ hand }: { hand: Hand }) {
  return (
    <span class="icm-hand">
      {hand.cards.map((c, k) => <CardFace key={k} card={c} size="mini" />)}
      <strong>{hand.name}</strong>
    </span>
  );
}

function Side({ range, label, hero, note }: { range: number[]; label: string; hero: number; note?: string }) {
  return (
    <aside class="icm-side">
      <div class="icm-range-label">{label}</div>
      <RangeGrid actions={[{ kind: 'allin', label }]} freqs={weightFreqs(range)} hero={hero} legend={false} cellSize={22} />
      {note && <p class="muted small">{note}</p>}
    </aside>
  );
}

function Steps({ ctrl, run }: { ctrl: IcmCtrl; run: StepRun }) {
  const at = run.grades.length;
  return (
    <ol class="icm-steps">
      {run.steps.map((s, k) => {
        if (k > at) return null;
        const g = run.grades[k];
        return (
          <li key={k} class={g ? (g.right ? 'right' : 'wrong') : 'open'}>
            <div class="icm-prompt">{s.prompt}</div>
            {!g && <StepInput ctrl={ctrl} step={s} run={run} />}
            {g && (
              <div class="icm-graded">
                <span class={g.right ? 'ok' : 'ko'}>{g.verdict}</span> <span class="muted">{g.detail}</span>
                {(g.right ? s.onRight : s.onWrong) && <div class="icm-verdict-line">{g.right ? s.onRight : s.onWrong}</div>}
                {s.explain.map((line, i) => <div key={i} class="icm-explain">{line}</div>)}
              </div>
            )}
          </li>
        );
      })}
    </ol>
  );
}

function StepInput({ ctrl, step, run }: { ctrl: IcmCtrl; step: Step; run: StepRun }) {
  if (step.unit === 'choice') {
    return (
      <div class="icm-choices">
        {step.choices.map((c, i) => <button key={i} data-choice={i} onClick={() => ctrl.answer(i)}>{c}</button>)}
      </div>
    );
  }
  const unit = step.unit === '$' ? '$' : step.unit;
  return (
    <form class="icm-input" onSubmit={(e) => { e.preventDefault(); ctrl.answer(); }}>
      <input type="text" inputMode="decimal" value={run.text} aria-label={step.prompt} onInput={(e) => ctrl.setText((e.target as HTMLInputElement).value)} />
      <span class="muted">{unit}</span>
      <button type="submit" class="primary">{t('Valider', 'Submit')}</button>
      {run.unread && <span class="error-text">{t('Nombre illisible : tape par exemple 42,5', 'Unreadable number: type for example 42.5')}</span>}
    </form>
  );
}

function NextButton({ ctrl, label }: { ctrl: IcmCtrl; label: [string, string] }) {
  return <button class="primary icm-next" onClick={ctrl.next}>{t(label[0], label[1])} <span class="dt-key">{t('Espace', 'Space')}</span></button>;
}

function PlayersTable({ names, stacks, roles }: { names: string[]; stacks: number[]; roles: string[] }) {
  return (
    <table class="icm-table">
      <tbody>
        {names.map((n, i) => <tr key={i}><td>{n}{roles[i] ?? ''}</td><td>{bb(stacks[i])}</td></tr>)}
      </tbody>
    </table>
  );
}

function EvView({ ctrl, c }: { ctrl: IcmCtrl; c: Extract<Current, { id: 'ev' }> }) {
  const d = c.drill;
  return (
    <div class="icm-card">
      <div class="icm-main">
        <div class="drill-chips">
          {([['both', t('Les deux', 'Both')], ['call', t('Payer un tapis', 'Call a shove')], ['shove', t('Pousser', 'Shove')]] as const).map(([id, label]) => (
            <button key={id} class={ctrl.variant === id ? 'drill-chip on' : 'drill-chip'} aria-pressed={ctrl.variant === id} onClick={() => ctrl.setVariant(id)}>{label}</button>
          ))}
        </div>
        <h3>{d.title} <HandCards hand={d.hand} /></h3>
        {d.given.map((g, i) => <p key={i} class="icm-given">{g}</p>)}
        <Steps ctrl={ctrl} run={c.run} />
        {runDone(c.run) && <NextButton ctrl={ctrl} label={['Spot suivant', 'Next spot']} />}
      </div>
      <Side range={d.range} label={d.rangeLabel} hero={d.hand.cls} note={runDone(c.run) ? d.note : undefined} />
    </div>
  );
}

function CallView({ ctrl, c }: { ctrl: IcmCtrl; c: Extract<Current, { id: 'icm' }> }) {
  const d = c.drill;
  const roles = d.names.map((_, i) => (i === 0 ? ' · BB' : i === 1 ? t(' · SB, pousse', ' · SB, shoves') : ''));
  return (
    <div class="icm-card">
      <div class="icm-main">
        <h3>{d.title}</h3>
        <p class="icm-given">{t('Tout le monde passe et la SB pousse. Tu es en BB (blindes 0,5/1, sans ante).', 'Everyone folds and the SB shoves. You are in the BB (blinds 0.5/1, no ante).')}</p>
        <div class="icm-facts">
          <PlayersTable names={d.names} stacks={d.stacks} roles={roles} />
          <div>
            <div>{t('Paiements restants :', 'Remaining payouts:')} {d.payouts.map((p) => money(p)).join(' · ')}</div>
            <div><HandCards hand={d.hand} /> {t(`équité contre sa range : ${pct1(d.spot.eq)}`, `equity against their range: ${pct1(d.spot.eq)}`)}</div>
          </div>
        </div>
        <Steps ctrl={ctrl} run={c.run} />
        {runDone(c.run) && <NextButton ctrl={ctrl} label={['Spot suivant', 'Next spot']} />}
      </div>
      <Side range={d.range} label={d.rangeLabel} hero={d.hand.cls} />
    </div>
  );
}

function stageDollars(s: CallSpot) {
  return `${t('se coucher', 'fold')} ${money(s.fold)} · ${t('gagner', 'win')} ${money(s.win)} · ${t('perdre', 'lose')} ${money(s.lose)}`;
}

function BubbleView({ ctrl, c }: { ctrl: IcmCtrl; c: Extract<Current, { id: 'bubble' }> }) {
  const d = c.drill;
  return (
    <div class="icm-card">
      <div class="icm-main">
        <h3><HandCards hand={d.hand} /> · {t(`BB ${bb(d.heroStack)} contre la SB ${bb(d.sbStack)} qui pousse`, `BB ${bb(d.heroStack)} against the SB's ${bb(d.sbStack)} shove`)}</h3>
        <p class="icm-given">{t(`Équité contre sa range : ${pct1(d.stages[0].spot.eq)}. La même main à trois moments du tournoi : payes-tu ?`, `Equity against their range: ${pct1(d.stages[0].spot.eq)}. The same hand at three stages of a tournament: do you call?`)}</p>
        <div class="icm-stages">
          {d.stages.map((s, k) => (
            <div key={k} class={`icm-stage${c.checked ? (c.picks[k] === s.call ? ' right' : ' wrong') : ''}`}>
              <div class="icm-stage-title">{s.label}</div>
              <div class="muted small">{s.names.map((n, i) => `${n} ${oneDecimal(s.stacks[i])}`).join(' · ')}</div>
              <div class="icm-choices">
                <button aria-pressed={c.picks[k] === true} class={c.picks[k] === true ? 'on' : ''} disabled={c.checked} data-stage={k} data-call="1" onClick={() => ctrl.pick(k, true)}>{t('Payer', 'Call')}</button>
                <button aria-pressed={c.picks[k] === false} class={c.picks[k] === false ? 'on' : ''} disabled={c.checked} data-stage={k} data-call="0" onClick={() => ctrl.pick(k, false)}>{t('Se coucher', 'Fold')}</button>
              </div>
              {c.checked && <div class="icm-explain">{s.detail}</div>}
              {c.checked && k > 0 && <div class="icm-explain muted">{stageDollars(s.spot)}</div>}
            </div>
          ))}
        </div>
        {!c.checked && <button class="primary" disabled={c.picks.some((p) => p === null)} onClick={ctrl.check}>{t('Corriger', 'Check')}</button>}
        {c.checked && <p class="icm-explain">{d.summary}</p>}
        {c.checked && <NextButton ctrl={ctrl} label={['Coup suivant', 'Next hand']} />}
      </div>
      <Side range={d.range} label={d.rangeLabel} hero={d.hand.cls} />
    </div>
  );
}

function DealView({ ctrl, c }: { ctrl: IcmCtrl; c: Extract<Current, { id: 'deal' }> }) {
  const d = c.drill;
  const done = runDone(c.run);
  return (
    <div class="icm-card single">
      <div class="icm-main">
        <h3>{t(`Deal à ${d.names.length} joueurs`, `${d.names.length}-player deal`)} · {t('prix restants', 'remaining prizes')} {d.payouts.map((p) => money(p)).join(' · ')}</h3>
        <table class="icm-table">
          <thead>
            <tr><th>{t('Joueur', 'Player')}</th><th>{t('Jetons', 'Chips')}</th>{done && <><th>Chip chop</th><th>ICM</th><th>{t('Écart', 'Difference')}</th></>}</tr>
          </thead>
          <tbody>
            {d.names.map((n, i) => {
              const gap = d.chop[i] - d.icm[i];
              return (
                <tr key={i}>
                  <td>{n}</td><td>{whole(d.stacks[i])}</td>
                  {done && <><td>{money(d.chop[i])}</td><td>{money(d.icm[i])}</td><td class={gap >= 0 ? 'pos' : 'neg'}>{gap >= 0 ? '+' : '\u2212'}{money(Math.abs(gap))}</td></>}
                </tr>
              );
            })}
          </tbody>
        </table>
        <Steps ctrl={ctrl} run={c.run} />
        {done && d.explain.map((line, i) => <p key={i} class="icm-explain">{line}</p>)}
        {done && <NextButton ctrl={ctrl} label={['Deal suivant', 'Next deal']} />}
      </div>
    </div>
  );
}

function MineView({ ctrl }: { ctrl: IcmCtrl }) {
  const m = ctrl.mine;
  if (!m || m.spots.length === 0) {
    return (
      <section class="block">
        <p class="muted">
          {t('Aucune main à analyser pour l’instant. Dès que tu paies ou te couches face à un tapis en table finale (avec une range de tapis calculée pour ce spot), le coach enregistre le spot (tapis, paiements, ton équité) et il apparaît ici avec sa prime de risque.',
            'No hands to analyze yet. As soon as you call or fold to a shove at a final table (with a shoving range computed for that spot), the coach records the spot (stacks, payouts, your equity) and it shows up here with its risk premium.')}
        </p>
      </section>
    );
  }
  const right = m.rows.filter((r) => r.right).length;
  const avg = m.rows.reduce((s, r) => s + r.premium, 0) / m.rows.length;
  const differ = m.rows.filter((r) => r.bestCall !== r.chipCall).length;
  const lost = m.rows.reduce((s, r) => s + r.lost, 0);
  return (
    <section class="block icm-mine">
      <div class="icm-figures">
        <div><span class="drill-label">Spots</span><strong>{m.rows.length}</strong></div>
        <div><span class="drill-label">{t('Bonnes décisions ICM', 'Correct ICM decisions')}</span><strong>{right} / {m.rows.length}</strong></div>
        <div><span class="drill-label">{t('Prime de risque moyenne', 'Average risk premium')}</span><strong>{pts(avg)} pts</strong></div>
        <div title={t('spots où l’ICM change la décision', 'spots where ICM changes the decision')}><span class="drill-label">{t('ICM ≠ jetons', 'ICM ≠ chips')}</span><strong>{differ}</strong></div>
        <div><span class="drill-label">{t('Équité perdue', 'Equity lost')}</span><strong>{money(lost)}</strong></div>
      </div>
      <table class="icm-table">
        <thead><tr><th>{t('Main', 'Hand')}</th><th>{t('Tournoi', 'Tournament')}</th><th>{t('Ton choix', 'Your choice')}</th><th>{t('Équité', 'Equity')}</th><th>{t('Requis jetons', 'Needed (chips)')}</th><th>{t('Requis ICM', 'Needed (ICM)')}</th><th>{t('Prime', 'Premium')}</th><th>Verdict</th></tr></thead>
        <tbody>
          {m.spots.map((s, k) => {
            const r = m.rows[k];
            return [
              <tr key={k} class="icm-row" onClick={() => ctrl.toggleRow(k)}>
                <td>{s.hand}</td><td>{t(`${s.tournament ?? '—'} · main ${s.handId}`, `${s.tournament ?? '—'} · hand ${s.handId}`)}</td>
                <td>{s.took === 'call' ? t('Payé', 'Called') : t('Couché', 'Folded')}</td>
                <td>{pct1(s.eq)}</td><td>{pct1(s.chipNeed)}</td><td>{pct1(r.icmNeed)}</td><td>{pts(r.premium)}</td>
                <td>{r.right ? '✓' : `✗ \u2212${money(r.lost)}`}</td>
              </tr>,
              ctrl.openRow === k && (
                <tr key={`${k}d`} class="icm-detail"><td colSpan={8}>
                  {s.stacksBB && s.names && <div>{s.names.map((n, i) => `${n} ${oneDecimal(s.stacksBB![i] ?? 0)}${i === s.hero ? t(' (toi)', ' (you)') : i === s.villain ? t(' (pousseur)', ' (shover)') : ''}`).join(' · ')}</div>}
                  {s.payouts && <div>{t('Paiements restants :', 'Remaining payouts:')} {s.payouts.map((p) => money(p)).join(' · ')}</div>}
                  <div>{t('Se coucher', 'Fold')} {money(s.fold)} · {t('payer et gagner', 'call and win')} {money(s.win)} · {t('payer et perdre', 'call and lose')} {money(s.lose)}</div>
                  <div>{t('Exigence ICM', 'ICM requirement')} {pct1(r.icmNeed)} · {t('prime', 'premium')} {pts(r.premium)} pts</div>
                  <div>{t('Équité contre ', 'Equity against ')}{s.eqRange ?? t('la range de tapis du coach (ancienne sauvegarde)', 'coach\'s shoving range (old save)')}{t(' : ', ': ')}{pct1(s.eq)} · $EV {t('de payer', 'of calling')} {money(r.callUSD)} {t('contre', 'against')} {money(s.fold)}</div>
                  {s.coach?.best && <div>{t('Coach en partie : ', 'In-game coach: ')}{s.coach.best}{s.coach.lossBB !== undefined ? ` (${oneDecimal(s.coach.lossBB)} BB)` : ''}{(s.coach.best === 'call') !== r.bestCall ? t(' — le coach jugeait autrement, avec sa propre source.', ' — the coach judged otherwise, from its own source.') : ''}</div>}
                </td></tr>
              ),
            ];
          })}
        </tbody>
      </table>
    </section>
  );
}

export function IcmPage({ ctrl }: { ctrl: IcmCtrl }) {
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (typingTarget(e.target)) return;
      if ((e.key === 'Enter' || e.key === ' ') && ctrl.finished()) {
        e.preventDefault();
        ctrl.next();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [ctrl]);
  const c = ctrl.current[ctrl.shown];
  return (
    <div class="icm-page">
      <div class="drill-chips">
        {DRILLS.map((d) => {
          const tally = d.id === 'mine' ? null : ctrl.scores[d.id];
          return (
            <button key={d.id} class={ctrl.shown === d.id ? 'drill-chip on' : 'drill-chip'} aria-pressed={ctrl.shown === d.id} data-drill={d.id} onClick={() => ctrl.show(d.id)}>
              {t(d.label[0], d.label[1])}{tally && tally.n > 0 ? ` · ${pct(tally.ok / tally.n)}` : ''}
            </button>
          );
        })}
      </div>
      <p class="muted small">
        {t('Équités : la matrice du moteur. Ranges de tapis et de paiement : le solveur push/fold du moteur. Valeurs en dollars : ICM de Malmuth-Harville exact (le module ICM du coach). Paiements : la structure de tournoi de l’application.',
          'Equities: the engine\'s matrix. Shove and call ranges: the engine\'s push/fold solver. Dollar values: exact Malmuth-Harville ICM (the coach\'s ICM module). Payouts: the app\'s tournament structure.')}
      </p>
      {ctrl.shown === 'mine' ? <MineView ctrl={ctrl} />
        : c?.id === 'ev' ? <EvView ctrl={ctrl} c={c} />
        : c?.id === 'icm' ? <CallView ctrl={ctrl} c={c} />
        : c?.id === 'bubble' ? <BubbleView ctrl={ctrl} c={c} />
        : c?.id === 'deal' ? <DealView ctrl={ctrl} c={c} /> : null}
    </div>
  );
}
